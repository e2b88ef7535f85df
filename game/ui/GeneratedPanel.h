#pragma once
// GeneratedPanel: what every panel record of GeneratedUI shares: the panel's root object (`current`) and
// the animation state machine on it (`currentAnimator`, may be absent), how a record binds itself to the
// scene by names, and how it shows and hides its panel.
//
// Binding (Link): `current` and `currentAnimator` are bound through the scene collector to the object
// named as the panel; every further field of the record's Reflect list is bound to the object whose name is
// the field name with its first letter in upper case, searched only among objects with an ancestor named
// as the panel, taking that object's component of the field's kind. A field left unbound logs the plain
// line "Cant init <field>"; binding goes on with the next field, and a set field keeps its binding.
//
// Showing and hiding (SetPanelActive): with a state machine, the bool "IsShow" (an instant hide also
// jumps to the state "Idle", where the panel rests hidden); without one, the scale of the root's first
// child, (1, 1, 1) or (0, 0, 0), within the call.

#include "Animator.h"
#include "GameObject.h"
#include "Ref.h"

#include <string>
#include <string_view>

namespace ec {

struct GeneratedPanel {
    static constexpr std::string_view kIdleState = "Idle";

    Ref<GameObject> current;
    Ref<Animator> currentAnimator;

    // "distanceTextPanel" -> "DistanceTextPanel".
    static std::string ObjectNameOf(std::string_view fieldName);

protected:
    template <class V>
    void ReflectPanel(V& v) {
        v.Field("current", current);
        v.Field("currentAnimator", currentAnimator);
    }

    // Binds the record's fields (see above); Record is the concrete record with a kPanelName.
    template <class Record>
    static void LinkRecord(Record& record);

    // The common show/hide; true when it scaled the panel (no state machine), so a record can scale its
    // own extra parts the same way.
    bool SetPanelActiveCommon(bool value, bool isInstant);

private:
    void LinkRoot(std::string_view panelName);
    // Binds one control field; false when it stays unbound.
    template <class T>
    static bool LinkControl(Ref<T>& field, std::string_view fieldName, std::string_view panelName);
    static void ReportUnbound(std::string_view fieldName);

    template <class Record>
    struct ControlVisitor {
        std::string_view panelName;
        template <class F>
        void Field(const char* name, F& field) {
            std::string_view n(name);
            if (n == "current" || n == "currentAnimator")
                return;
            if (!LinkControl(field, n, panelName))
                ReportUnbound(n);
        }
        template <class M>
        void Method(const char*, M) {}
    };
};

} // namespace ec

#include "toolkit/CollectorScript.h"

namespace ec {

template <class T>
bool GeneratedPanel::LinkControl(Ref<T>& field, std::string_view fieldName, std::string_view panelName) {
    if (Ref<CollectorScript> collector = CollectorScript::Instance())
        collector->InitPropertyWhereAnyParentIs(field, ObjectNameOf(fieldName), panelName);
    return static_cast<bool>(field);
}

template <class Record>
void GeneratedPanel::LinkRecord(Record& record) {
    record.LinkRoot(Record::kPanelName);
    ControlVisitor<Record> v{Record::kPanelName};
    record.Reflect(v);
}

} // namespace ec
