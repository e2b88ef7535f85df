/*
 * Checks a button component that switches between prepared looks, each with an interactable flag,
 * a sprite, a colour, the objects to show and the labels that may be written. MakeButton builds
 * the button so that look i uses sprites[i], and ExpectLook reads the look back from the image,
 * the button and the labels. The tests then drive SetOutlook and ChangeCurrentOutlookText with ids
 * in and out of range and with parts left out.
 */
#include "ui/ButtonOutlook.h"

#include "InterfaceTest.h"
#include "Text.h"

namespace ec::test {
namespace {

std::shared_ptr<Sprite> MakeSprite(const std::string& name) {
    auto sprite = Sprite::Create(std::make_shared<Texture2D>(4, 4), Rect{0, 0, 4, 4});
    sprite->name = name;
    return sprite;
}

// An upgrade-like button: price and level labels for outlooks 0 and 1, a "MAX" label for outlook 2.
class ButtonOutlookTest : public InterfaceTest {
protected:
    ButtonOutlook& MakeButton(int defaultId, bool withButton = true, bool withOutlooks = true) {
        GameObject& canvas = MakeCanvas();
        root = &Element("UpgradeButton", canvas);
        // The object stays inactive while it is put together, because the default look is applied
        // when it becomes active. The outlooks and defaultOutlookId must be set by then.
        root->SetActive(false);
        image = &root->AddComponent<Image>();
        if (withButton) {
            Button& b = root->AddComponent<Button>();
            b.targetGraphic = image;
        }
        price = &Element("Price", *root).AddComponent<Text>();
        level = &Element("Level", *root).AddComponent<Text>();
        max = &Element("Max", *root).AddComponent<Text>();
        ButtonOutlook& outlook = root->AddComponent<ButtonOutlook>();
        if (withOutlooks) {
            outlook.outlooks = {
                {true,
                 sprites[0],
                 Color::White(),
                 {&price->gameObject(), &level->gameObject()},
                 {price, level}},
                {false,
                 sprites[1],
                 Color(0.5f, 0.5f, 0.5f, 1),
                 {&price->gameObject(), &level->gameObject()},
                 {price, level}},
                {false, sprites[2], Color(1, 0.8f, 0, 1), {&max->gameObject()}, {max}},
            };
        }
        outlook.defaultOutlookId = defaultId;
        root->SetActive(true);
        return outlook;
    }

    // Which look the button shows: the sprite's index and the labels shown.
    void ExpectLook(int index, bool interactable) {
        SCOPED_TRACE("look " + std::to_string(index));
        EXPECT_EQ(image->sprite, sprites[static_cast<size_t>(index)]);
        // Reads the Button directly, so this helper may be called only once one is attached.
        EXPECT_EQ(root->GetComponent<Button>()->interactable, interactable);
        // Looks 0 and 1 show the same two labels and differ in sprite, colour and flag; only look
        // 2 swaps them for Max.
        EXPECT_EQ(price->gameObject().ActiveSelf(), index != 2);
        EXPECT_EQ(level->gameObject().ActiveSelf(), index != 2);
        EXPECT_EQ(max->gameObject().ActiveSelf(), index == 2);
    }

    // One separate sprite per look, at the look's index, so comparing pointers tells the looks
    // apart.
    std::vector<std::shared_ptr<Sprite>> sprites{MakeSprite("buy"), MakeSprite("poor"), MakeSprite("max")};
    GameObject* root = nullptr;
    Image* image = nullptr;
    Text* price = nullptr;
    Text* level = nullptr;
    Text* max = nullptr;
};

TEST_F(ButtonOutlookTest, AppliesTheDefaultOnCreationAndClampsIds) {
    ButtonOutlook& b = MakeButton(1);
    ExpectLook(1, false);
    EXPECT_EQ(b.currentOutlookId, 1);
    EXPECT_EQ(image->color, Color(0.5f, 0.5f, 0.5f, 1));

    // Three outlooks allow ids 0 to 2, so 5 becomes 2 and -3 becomes 0. The stored id is the
    // clamped one.
    b.SetOutlook(5, false);
    ExpectLook(2, false);
    EXPECT_EQ(b.currentOutlookId, 2) << "an id beyond the list applies the last outlook";
    b.SetOutlook(-3, false);
    ExpectLook(0, true);

    b.SetOutlook(1, false);
    ExpectLook(1, false); // back to the default look
}

TEST_F(ButtonOutlookTest, RepeatingTheCurrentIdNeedsForce) {
    ButtonOutlook& b = MakeButton(0);
    // The look is spoiled by hand so that applying it again would show; the id stays 0 throughout.
    image->sprite = nullptr;
    max->gameObject().SetActive(true);
    b.SetOutlook(0, false);
    EXPECT_EQ(image->sprite, nullptr) << "the current id changes nothing";
    EXPECT_TRUE(max->gameObject().ActiveSelf());
    b.SetOutlook(0, true);
    ExpectLook(0, true);
}

TEST_F(ButtonOutlookTest, ChangesOnlyLabelsOfTheCurrentOutlook) {
    ButtonOutlook& b = MakeButton(0);
    // An index counts within the labels of the current look: here 0 is price and 1 is level, and
    // both 2 and -1 are passed over. After the switch to look 2, index 0 means max and 1 is out of
    // range.
    b.ChangeCurrentOutlookText(0, "220");
    b.ChangeCurrentOutlookText(1, "LEVEL 2");
    b.ChangeCurrentOutlookText(2, "ignored");
    b.ChangeCurrentOutlookText(-1, "ignored");
    EXPECT_EQ(price->text, "220");
    EXPECT_EQ(level->text, "LEVEL 2");
    b.SetOutlook(2, false);
    b.ChangeCurrentOutlookText(0, "MAX 5");
    b.ChangeCurrentOutlookText(1, "ignored");
    EXPECT_EQ(max->text, "MAX 5");
    EXPECT_EQ(level->text, "LEVEL 2");
}

TEST_F(ButtonOutlookTest, ReportsMissingOutlooksOnEveryCall) {
    ExpectError("Outlooks not initialized");
    ButtonOutlook& b = MakeButton(0, true, false);
    b.SetOutlook(1, false);
    b.ChangeCurrentOutlookText(0, "x");
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Outlooks not initialized", "Outlooks not initialized"}));
    EXPECT_TRUE(price->gameObject().ActiveSelf()) << "nothing changed";
    EXPECT_EQ(price->text, "");
}

TEST_F(ButtonOutlookTest, WithoutAButtonTriesAgainOnTheNextCall) {
    ExpectError("Button not attached for ButtonOutlook UpgradeButton");
    ButtonOutlook& b = MakeButton(0, false);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Button not attached for ButtonOutlook UpgradeButton"}));
    // Nothing is applied without a Button, not even the sprite, although the Image is there.
    EXPECT_EQ(image->sprite, nullptr);
    // A Button added later must be found by the next SetOutlook; the first failure must not be
    // remembered.
    root->AddComponent<Button>().targetGraphic = image;
    b.SetOutlook(2, false);
    ExpectLook(2, false);
}

} // namespace
} // namespace ec::test
