/*
 * Writes the earned amount on the item's label, plays its animation and schedules the object's
 * removal.
 */
#include "bonus/EarningItem.h"

#include "economy/Utility.h"

namespace ec {

void EarningItem::SetAndShow(double moneyEarn) {
    if (Text* label = earnText.Get())
        label->text = Utility::FormatK(moneyEarn).value_or("");
    if (Animator* a = animator.Get())
        a->Play("Show");
    Destroy(gameObject(), kLifetime);
}

} // namespace ec
