// Writing live components back as scene data: each kind of field in the form the files use, read back as
// the same values, and the values a file cannot name refused with the field named.

#include "AssetLoaders.h"
#include "AssetStore.h"
#include "SceneFieldWriter.h"
#include "SceneTest.h"
#include "TestComponents.h"
#include "TypeBuilder.h"

#include <cmath>
#include <limits>

namespace ec::test {
namespace {

using ojson = nlohmann::ordered_json;

// Just enough of an asset to tell one loaded from its own file ("filed") from one given in place
// ("here").
struct Note : Asset {
    std::string text;
};

enum class Raw { A = 0, B = 7 }; // no names: written as numbers

// The kinds Holder lacks.
class WriteProbe : public Behaviour {
    EC_COMPONENT(WriteProbe, Behaviour)
public:
    Quaternion turn{1, 0, 0, 0};
    // 0.3 and 0.5 are 76.5 and 127.5 of 255, so no hex colour can hold them and the writer has to
    // use a list of floats. The scene data leaves this field out, so the default is what gets
    // written.
    Color soft{0.3f, 0.5f, 1, 1};
    double amount = 0;
    unsigned count = 0;
    Rect area;
    Vector2Int cell{0, 0};
    Raw raw = Raw::A;
    // The first is given in the scene data as a path and the second as an object in place, and
    // each must be written back in its own form.
    std::shared_ptr<Note> note;
    std::shared_ptr<Note> inlineNote;

    // The names are the keys in the data, and their order is the order of the written keys, which
    // the test compares as text.
    template <class V>
    void Reflect(V& v) {
        v.Field("turn", turn);
        v.Field("soft", soft);
        v.Field("amount", amount);
        v.Field("count", count);
        v.Field("area", area);
        v.Field("cell", cell);
        v.Field("raw", raw);
        v.Field("note", note);
        v.Field("inlineNote", inlineNote);
    }
};
} // namespace
} // namespace ec::test

namespace ec::test {
EC_DEFINE_TYPE(WriteProbe)
namespace {

class FieldWriteTest : public SceneTest {
protected:
    FieldWriteTest() {
        RegisterTestComponents();
        TypeRegistry::Register<WriteProbe>();
        AssetLoaders::Register<Note>([](const nlohmann::json& j, LoadContext&) {
            auto note = std::make_shared<Note>();
            // A note without "text" becomes an empty one instead of an error.
            note->text = j.value("text", "");
            return note;
        });
        AssetStore::Get().AddVirtualFile("write/box.json", nlohmann::json::parse(R"(
            {"name": "Box", "children": [{"name": "Lid"}]})"));
        AssetStore::Get().AddVirtualFile("write/note.json", nlohmann::json::parse(R"({"text": "filed"})"));
    }

    // The component's fields as the scene file `test.json` writes them.
    ojson Written(const Component& c) {
        // The file name passed here is also what the error messages expected below begin with.
        return SceneFieldWriter(AssetStore::Get(), "test.json", &scene()).Write(c);
    }
};

TEST_F(FieldWriteTest, EachKindOfFieldIsWrittenAsTheFilesWriteItAndReadsBackTheSame) {
    // Some values are given in a form the writer does not use, so the result differs from the
    // input: mode 2 comes back as "Fast", and the curve key [0, 0] as [0,0,0,0]. The count of
    // 4000000000 is beyond a signed 32-bit integer and must not turn negative.
    nlohmann::json file = nlohmann::json::parse(R"({"objects": [
      {"name": "Target", "children": [{"name": "Wheel", "components": [{"component": "Recorder"}]}]},
      {"name": "H", "components": [
        {"component": "Holder", "speed": 0.1, "flag": true, "mode": 2, "offset": [1, -2.5, 3],
         "tint": "#FF000080", "settings": {"count": 3, "title": "moon", "weights": [0.5, 2]},
         "list": [{"count": 1}], "target": "Target", "recorder": "Target/Wheel",
         "points": ["Target/Wheel", null, {"asset": "write/box.json", "path": "Lid"}, {"asset": "write/box.json"}],
         "curve": {"keys": [[0, 0], [1, 2, 0.5, -1]]}},
        {"component": "WriteProbe", "turn": [90, 45, 0], "amount": 1e15, "count": 4000000000,
         "area": [0, 0.25, 10, 20], "cell": [-3, 4], "raw": 7, "note": "write/note.json",
         "inlineNote": {"text": "here"}}]}
    ]})");
    LoadScene(file.dump(), "test.json");
    GameObject& h = *GameObject::Find("H");
    // Fields at their defaults are written too: the list element gives only a count, yet its empty
    // title and weights appear.
    const char* const holder =
        R"({"speed":0.1,"flag":true,"mode":"Fast","offset":[1,-2.5,3],"tint":"#FF000080",)"
        R"("settings":{"count":3,"title":"moon","weights":[0.5,2]},"list":[{"count":1,"title":"","weights":[]}],)"
        R"("target":"Target","recorder":"Target/Wheel","points":["Target/Wheel",null,)"
        R"({"asset":"write/box.json","path":"Lid"},{"asset":"write/box.json"}],)"
        R"("curve":{"keys":[[0,0,0,0],[1,2,0.5,-1]]}})";
    // 1e15 is a whole number and is written out without an exponent.
    const char* const probe =
        R"({"turn":[90,45,0],"soft":[0.3,0.5,1,1],"amount":1000000000000000,)"
        R"("count":4000000000,"area":[0,0.25,10,20],"cell":[-3,4],"raw":7,"note":"write/note.json",)"
        R"("inlineNote":{"text":"here"}})";
    const ojson writtenHolder = Written(*h.GetComponent<Holder>());
    const ojson writtenProbe = Written(*h.GetComponent<WriteProbe>());
    // Comparing text pins the order of the keys and the form of the numbers as well. The float 0.1
    // has to appear as 0.1 and not as 0.10000000149011612, its value when widened to a double.
    EXPECT_EQ(writtenHolder.dump(), holder);
    EXPECT_EQ(writtenProbe.dump(), probe);

    // The written fields in place of the file's build the same components.
    auto& components = file["objects"][1]["components"];
    components[0] = nlohmann::json(writtenHolder);
    // Write gives the fields alone, so the component's name has to be added before the entry can
    // be loaded.
    components[0]["component"] = "Holder";
    components[1] = nlohmann::json(writtenProbe);
    components[1]["component"] = "WriteProbe";
    LoadScene(file.dump(), "test.json");
    // Looked up again because `h` comes from the first load.
    GameObject& again = *GameObject::Find("H");
    // Writing the reloaded component must give the same text once more, so nothing was lost or
    // changed on the way through the file.
    EXPECT_EQ(Written(*again.GetComponent<Holder>()).dump(), holder);
    EXPECT_EQ(Written(*again.GetComponent<WriteProbe>()).dump(), probe);
    // A colour that is not whole bytes keeps its floats exactly.
    const Color soft = again.GetComponent<WriteProbe>()->soft;
    // Compared without tolerance, since a value rounded to a byte, such as 77 / 255 = 0.30196 for
    // 0.3, must not pass.
    EXPECT_TRUE(soft.r == 0.3f && soft.g == 0.5f && soft.b == 1 && soft.a == 1);
}

TEST_F(FieldWriteTest, AValueTheFileCannotNameIsRefusedWithItsField) {
    LoadScene(R"({"objects": [
      {"name": "Twin", "components": [{"component": "Recorder"}, {"component": "Recorder"}]}, {"name": "Twin"},
      {"name": "H", "components": [{"component": "Holder"}, {"component": "WriteProbe"}]}]})",
              "test.json");
    // The second "Twin": its path leads to the first one, so a reference written that way would
    // come back pointing at the wrong object. The two Recorders on the first Twin raise the same
    // problem for components.
    GameObject& later = *scene().Roots()[1];
    // Lives in the engine's persistent scene, where no path of test.json leads.
    GameObject& elsewhere = engine->PersistentScene().CreateObject("Elsewhere");
    Holder& holder = *GameObject::Find("H")->GetComponent<Holder>();
    WriteProbe& probe = *GameObject::Find("H")->GetComponent<WriteProbe>();
    struct Case {
        const char* what;
        std::function<void()> set;
        const Component* component;
        const char* error;
    };
    const Case cases[] = {
        {"an object of another scene", [&] { holder.target = &elsewhere; }, &holder,
         "test.json: Holder: field 'target': 'Elsewhere' is neither an object of test.json nor of a loaded "
         "template"},
        {"a later one of same-named objects", [&] { holder.target = &later; }, &holder,
         "test.json: Holder: field 'target': 'Twin' shares its path with an earlier object"},
        {"a later component of its type",
         [&] { holder.recorder = scene().Roots()[0]->GetComponents<Recorder>()[1]; }, &holder,
         "test.json: Holder: field 'recorder': the reference is to a later Recorder of \"Twin\""},
        {"a number that is not finite", [&] { holder.speed = std::numeric_limits<float>::infinity(); },
         &holder, "test.json: Holder: field 'speed': inf is not a finite number"},
        {"inside a list",
         [&] {
             // The NaN follows a valid value, so the message has to carry the index 1.
             holder.settings.weights = {1, std::nanf("")};
         },
         &holder, "test.json: Holder: field 'settings.weights[1]': nan is not a finite number"},
        {"an asset made by code", [&] { probe.note = std::make_shared<Note>(); }, &probe,
         "test.json: WriteProbe: field 'note': the asset was made by code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the case before has set. A target left over from an earlier case would be
        // refused before the writer reached the recorder, and the wrong field would be named.
        holder.target = nullptr;
        holder.recorder = nullptr;
        holder.speed = 1;
        holder.settings.weights.clear();
        probe.note = nullptr;
        c.set();
        try {
            Written(*c.component);
            // Marks the test as failed but goes on with the remaining cases, where FAIL would
            // leave the function.
            ADD_FAILURE() << "written";
        } catch (const SceneWriteError& e) {
            // rfind with position 0 matches only at the start, so the message has to begin with
            // the expected text and may go on after it.
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
}

} // namespace
} // namespace ec::test
