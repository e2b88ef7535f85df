/*
 * Checks that a handle naming a template file builds nothing at load: the template is built when
 * the handle is first resolved, and other handles to the same file then get that same object. The
 * tests load scenes whose Holder components point at files in a temporary folder, call Get on the
 * handle and watch the engine's list of built templates. A store has to be installed on the engine
 * before a scene is loaded, and installing one again starts afresh. The later tests cover broken
 * text, a missing file, and a store that was cleared or replaced.
 */
#include "AssetStore.h"
#include "ExpectedErrors.h"
#include "SceneTest.h"
#include "TempFolder.h"
#include "TestComponents.h"

#include <algorithm>
#include <fstream>

namespace ec::test {
namespace {

// A scene whose handles name whole template files, as the level catalogue does: the files live on the
// disk so that a broken one can be broken as text.
class TemplateOnFirstUseTest : public SceneTest {
protected:
    // Members are constructed before this body runs, so the folder already exists although it is
    // declared at the end of the class.
    TemplateOnFirstUseTest() {
        RegisterTestComponents();
        AssetStore::Install(*engine, folder.Path().string());
        Write("A.json",
              R"({"name": "A", "components": [{"component": "Holder", "speed": 3, "target": "Inner"}],
                            "children": [{"name": "Inner"}]})");
        Write("B.json", R"({"name": "B"})");
    }

    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // caller goes on. Writing to an existing name replaces its text, which the loop over broken
    // templates relies on.
    void Write(const std::string& file, const std::string& text) { std::ofstream(folder / file) << text; }

    // Loads a scene of one object with a Holder whose target is {"asset": file}; returns that Holder.
    Holder& LoadReferenceTo(const std::string& file) {
        Scene& s = LoadScene(R"({"objects": [{"name": "Catalogue", "components": [
            {"component": "Holder", "target": {"asset": ")" +
                             file + R"("}}]}]})");
        return *s.Roots()[0]->GetComponent<Holder>();
    }

    TempFolder folder;
};

TEST_F(TemplateOnFirstUseTest, AReferencedTemplateIsBuiltOnlyWhenItsHandleIsFirstResolved) {
    Scene& s = LoadScene(R"({"objects": [
        {"name": "Catalogue", "components": [{"component": "Holder", "target": {"asset": "A.json"}},
                                             {"component": "Holder", "target": {"asset": "A.json"}}]},
        {"name": "Other", "components": [{"component": "Holder", "target": {"asset": "B.json"}}]}]})");
    EXPECT_TRUE(engine->Templates().empty()) << "nothing is built at load";
    EXPECT_EQ(AssetStore::Get().TemplateFiles(), (std::vector<std::string>{"A.json", "B.json"}))
        << "referenced templates are listed before they are built";

    GameObject& catalogue = *s.Roots()[0];
    GameObject& copy = Instantiate(catalogue);
    EXPECT_TRUE(engine->Templates().empty()) << "a copy keeps the handle unbuilt";

    std::vector<Holder*> holders = catalogue.GetComponents<Holder>();
    // This first Get builds A.json. The second Holder, the copy and LoadTemplate below must all
    // lead to this same pointer, so the number of templates stays at one.
    GameObject* a = holders[0]->target.Get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(engine->Templates().size(), 1u) << "only A is built";
    EXPECT_EQ(a->name, "A");
    EXPECT_EQ(a->GetComponent<Holder>()->speed, 3);
    // The plain text "Inner" in A.json refers to the child of that name within the template
    // itself, not to a file.
    EXPECT_EQ(a->GetComponent<Holder>()->target.Get(), a->Children()[0].get());
    EXPECT_EQ(a->GetScene(), nullptr) << "a template stays out of the scene";
    EXPECT_EQ(holders[1]->target.Get(), a);
    EXPECT_EQ(copy.GetComponent<Holder>()->target.Get(), a);
    EXPECT_EQ(&AssetStore::Get().LoadTemplate("A.json"), a);
    EXPECT_EQ(engine->Templates().size(), 1u);

    // A template built before it is referenced is handed out as it is.
    GameObject& b = AssetStore::Get().LoadTemplate("B.json");
    EXPECT_EQ(LoadReferenceTo("B.json").target.Get(), &b);
}

TEST_F(TemplateOnFirstUseTest, AnErrorInsideAnUnusedTemplateIsLoggedAtItsFirstUseNamingTheFile) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The third text is valid, but its Holder points back at Broken.json, the file being built.
    const Case cases[] = {
        {R"({"name": )", "Broken.json: not valid JSON"},
        {R"({"name": "X", "components": [{"component": "Nope"}]})",
         "Broken.json: object 'X': field 'components': unknown component 'Nope'"},
        {R"({"name": "X", "components": [{"component": "Holder", "target": {"asset": "Broken.json"}}]})",
         "Broken.json: the template includes itself"},
    };
    for (const auto& c : cases) {
        AssetStore::Install(*engine, folder.Path().string()); // a store that has not read the file yet
        Write("Broken.json", c.text);
        Holder& holder = LoadReferenceTo("Broken.json");
        EXPECT_FALSE(Logged(c.error)) << "not at load: " << c.text;
        ExpectError(c.error);
        EXPECT_EQ(holder.target.Get(), nullptr) << c.text;
        // A second Get has to stay null without logging again. The count below searches for this
        // case's own message, so lines from the other cases do not disturb it.
        EXPECT_EQ(holder.target.Get(), nullptr);
        const auto errors = Errors();
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [&](const std::string& e) { return e.find(c.error) != std::string::npos; }),
                  1)
            << "logged once: " << c.text;
    }
    EXPECT_TRUE(engine->Templates().empty());
}

TEST_F(TemplateOnFirstUseTest, AMissingFileStillFailsTheLoad) {
    const std::string error = LoadError(R"({"objects": [{"name": "Catalogue", "components": [
        {"component": "Holder", "target": {"asset": "Missing.json"}}]}]})");
    // Searching backwards from position 0 can match only at the very start, so the message has to
    // begin with the file name.
    EXPECT_EQ(error.rfind("Missing.json: ", 0), 0u) << error;
}

TEST_F(TemplateOnFirstUseTest, AHandleWhoseStoreForgotOrWasReplacedResolvesToNothing) {
    Holder& forgotten = LoadReferenceTo("A.json");
    AssetStore::Get().ForgetDataTemplates();
    EXPECT_EQ(forgotten.target.Get(), nullptr);

    Holder& replaced = LoadReferenceTo("A.json");
    // The new store reads the same folder, where A.json still exists, yet a handle loaded under
    // the earlier store must not reach it.
    AssetStore::Install(*engine, folder.Path().string());
    EXPECT_EQ(replaced.target.Get(), nullptr);
    EXPECT_TRUE(engine->Templates().empty());
}

} // namespace
} // namespace ec::test
