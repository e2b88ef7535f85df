#pragma once
// GenericUI: stateless helpers the interface uses on an animation state machine, a text label or an
// image. Panels show while their state machine's bool "IsShow" is true; the other helpers set or fire
// any named parameter. The number forms format through Utility::FormatK ("N0", 1000, 1000, false, true),
// the formatter of every money amount on screen.

#include "Animator.h"
#include "Image.h"
#include "Sprite.h"
#include "Text.h"

#include <memory>
#include <string>
#include <string_view>

namespace ec {

class GenericUI {
public:
    static constexpr std::string_view kIsShow = "IsShow";

    static void Show(Animator& animator) { animator.SetBool(kIsShow, true); }
    static void Hide(Animator& animator) { animator.SetBool(kIsShow, false); }
    static void ShowToggle(Animator& animator) { animator.SetBool(kIsShow, !animator.GetBool(kIsShow)); }
    static void PlayAnim(Animator& animator, std::string_view animName) { animator.SetBool(animName, true); }
    static void PlayAnim(Animator& animator, std::string_view animName, bool _value) {
        animator.SetBool(animName, _value);
    }
    static void StopAnim(Animator& animator, std::string_view animName) { animator.SetBool(animName, false); }
    static void TriggerAnim(Animator& animator, std::string_view animName) { animator.SetTrigger(animName); }
    static void NameToggle(Animator& animator, std::string_view name) {
        animator.SetBool(name, !animator.GetBool(name));
    }

    // value is a decimal number as text ("1500" -> "1.50k" + additional). A value that is not a number
    // leaves the label as it is and logs an error naming it.
    static void ChangeTextFormat(Text& text, std::string_view value, std::string_view additional);
    static void ChangeTextFormat(Text& text, std::string_view value, std::string_view perfix,
                                 std::string_view posfix);
    static void ChangeText(Text& text, std::string value) { text.text = std::move(value); }
    static void UpdateFillAmount(Image& fill, float _procent) { fill.SetFillAmount(_procent); }
    static void SetSprite(Image& image, std::shared_ptr<Sprite> sprite) { image.sprite = std::move(sprite); }

    // The FormatK text of a money amount as the interface shows it.
    static std::string FormatMoney(double value);
};

} // namespace ec
