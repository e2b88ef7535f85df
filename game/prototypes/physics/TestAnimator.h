#pragma once
// TestAnimator: sets a boolean parameter or the playback speed of a state machine by name, from buttons.

#include "Animator.h"
#include "Engine.h"

#include <string>

namespace ec {

class TestAnimator : public Behaviour {
    EC_COMPONENT(TestAnimator, Behaviour)

    Ref<Animator> m_targetAnimator;
    std::string m_boolName;
    bool m_boolValue = false;
    float m_speed = 1;

    template <class V>
    void Reflect(V& v) {
        v.Field("m_targetAnimator", m_targetAnimator);
        v.Field("m_boolName", m_boolName);
        v.Field("m_boolValue", m_boolValue);
        v.Field("m_speed", m_speed);
        v.Method("SetBool", &TestAnimator::SetBool);
        v.Method("SetSpeed", &TestAnimator::SetSpeed);
    }

    void SetBool() { m_targetAnimator->SetBool(m_boolName, m_boolValue); }
    void SetSpeed() { m_targetAnimator->speed = m_speed; }
};

} // namespace ec
