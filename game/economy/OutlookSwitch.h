#pragma once
// OutlookSwitch: what the upgrade system needs of a button's look switcher (the interface's ButtonOutlook
// implements it): select one of the configured outlooks by number and write a label of the current one.
// The upgrade system finds it among the components of each upgrade button object.

#include <string>

namespace ec {

class OutlookSwitch {
public:
    virtual ~OutlookSwitch() = default;
    // Applies outlook `id` (clamped to the configured ones); unless forced, repeating the current id does
    // nothing.
    virtual void SetOutlook(int id, bool forced) = 0;
    // Sets label `textId` of the current outlook; does nothing when it has no such label.
    virtual void ChangeCurrentOutlookText(int textId, const std::string& text) = 0;
};

} // namespace ec
