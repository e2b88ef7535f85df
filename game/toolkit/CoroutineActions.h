#pragma once
// CoroutineActions: the game's one service for doing something later, or every frame while a condition
// holds. Any code calls the class-level operations with callbacks; each starts a routine owned by the one
// CoroutineActions manager of the scene and returns its handle (empty when nothing was started: no manager,
// an empty callback, a refused id request, or a routine that ended within its first step, which runs inside
// the call). The routines end with their owner, so a scene change drops every pending step.
//
// Timing: "frame guard" below means an action runs at most once per frame however the waits fall; the
// repeated forms run their later steps at the end of frames.
//
// The id form of DoActionUntilConditionIsTrue keeps one routine per id: a request replaces the routine of an
// earlier frame and is refused while one registered in the same frame exists. The id registry lives for the
// whole run (one engine), across scene changes.

#include "toolkit/CoroutineControll.h"
#include "toolkit/DLog.h"
#include "toolkit/EngineLocal.h"
#include "toolkit/SingletonBehaviour.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

namespace ec {

class CoroutineActions : public SingletonBehaviour<CoroutineActions> {
    EC_COMPONENT(CoroutineActions, SingletonBehaviour<CoroutineActions>)

    static constexpr SingletonConfig kSingleton{.duplicateCheck = false, .setUp = SingletonSetUp::Initialize};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    using Action = std::function<void()>;
    using Condition = std::function<bool()>;
    using FloatAction = std::function<void(float)>;

    // Runs action once after `delay` seconds of game time; zero or less still waits for the next frame.
    static RoutineHandle ExecuteAction(float delay, Action action);
    // Runs action at most once per frame while condition holds (checked before each run, at once and then at
    // the end of frames); at the first false check runs endAction (when given) and ends.
    static RoutineHandle DoActionUntilConditionIsTrue(Condition condition, Action action);
    static RoutineHandle DoActionUntilConditionIsTrue(Condition condition, Action action, Action endAction);
    // As the two-argument form, one routine per id (see the header note).
    static RoutineHandle DoActionUntilConditionIsTrue(int32_t coroutineId, Condition condition,
                                                      Action action);
    // Checks condition now and then at the end of every frame; the first time it holds, runs action and ends.
    static RoutineHandle WaitForConditionAndDoAction(Condition condition, Action action);
    // After delayBefore seconds, feeds action values moving linearly from `from` towards `to` over `time`
    // seconds, once per frame, and ends with exactly `to`; isInstaSet also hands over `from` inside the call.
    static RoutineHandle ChangeFloat(FloatAction action, float from, float to, float delayBefore, float time,
                                     bool isInstaSet);
    // Once per frame, runs action when condition holds; ends only through Stop or with the manager.
    static RoutineHandle OnValueChangeEndless(Condition condition, Action action);
    // Stops the routine, if the handle is present and the manager exists; its pending steps never run.
    static void Stop(RoutineHandle coroutine);

private:
    static inline EngineLocal<std::unordered_map<int32_t, CoroutineControll>> coroutineDict;

    void Initialize() override;

    // False when a routine was registered under the id in this same frame (the request is refused);
    // otherwise stops and forgets the registered one, if any.
    static bool StopCoroutineById(int32_t id);
    static void AddCoroutineWithId(int32_t id, const CoroutineControll& control);
    static void Link() {}
    // True when a request made after `own` has taken its id.
    static bool IsReplaced(const CoroutineControll& own);

    static Routine ExecuteActionCoroutine(float delay, Action action);
    static Routine DoActionUntilConditionIsTrueCoroutine(Condition condition, Action action, Action endAction,
                                                         std::optional<CoroutineControll> own);
    static Routine WaitForConditionAndDoActionCoroutine(Condition condition, Action action);
    static Routine ChangeFloatCoroutine(FloatAction action, float from, float to, float delayBefore,
                                        float time, bool isInstaSet);
    static Routine OnValueChangeEndlessCoroutine(Condition condition, Action action);
};

} // namespace ec
