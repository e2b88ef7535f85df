/*
 * LinkRoot binds a record's root and animator before its controls are visited, and
 * SetPanelActiveCommon later chooses its way of showing the panel by whether that animator was
 * found. A missing animator is therefore only logged.
 */
#include "ui/GeneratedPanel.h"

#include "Log.h"
#include "ui/GenericUI.h"

#include <cctype>

namespace ec {

std::string GeneratedPanel::ObjectNameOf(std::string_view fieldName) {
    std::string name(fieldName);
    // front() is undefined on an empty string, so an empty name is returned unchanged.
    if (!name.empty())
        name.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(name.front())));
    return name;
}

void GeneratedPanel::ReportUnbound(std::string_view fieldName) {
    Log::Info("Cant init " + std::string(fieldName));
}

void GeneratedPanel::LinkRoot(std::string_view panelName) {
    Ref<CollectorScript> collector = CollectorScript::Instance();
    if (collector)
        collector->InitProperty(current, panelName);
    if (!current)
        Log::Info("Cant init current panel");
    if (collector)
        collector->InitProperty(currentAnimator, panelName);
    if (!currentAnimator)
        Log::Info(std::string(panelName) + ": No panel animator found");
}

bool GeneratedPanel::SetPanelActiveCommon(bool value, bool isInstant) {
    if (!currentAnimator) {
        // Relies on a bound root that has at least one child.
        current->transform().GetChild(0).SetLocalScale(value ? Vec3::one : Vec3::zero);
        return true;
    }
    if (value) {
        GenericUI::Show(*currentAnimator);
    } else {
        GenericUI::Hide(*currentAnimator);
        // isInstant matters only when hiding with a state machine; it has no effect on showing or
        // on scaling.
        if (isInstant)
            currentAnimator->Play(kIdleState);
    }
    return false;
}

} // namespace ec
