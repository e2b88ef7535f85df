#pragma once
// TestCorExecOrder: an execution-order probe. It writes a plain line from every physics step
// ("FixedUpdate") and every frame ("Update"), and from two routines started on creation: one around each
// physics-step wait ("Pre fix", "After fix"), one around each end-of-frame wait ("Pre UpdateCoroutine",
// "After UpdateCoroutine"). It asks for 60 frames a second.

#include "Engine.h"
#include "Routine.h"

namespace ec {

class TestCorExecOrder : public Behaviour {
    EC_COMPONENT(TestCorExecOrder, Behaviour)

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    static Routine FixCoroutine();
    static Routine UpdateCoroutine();
};

} // namespace ec
