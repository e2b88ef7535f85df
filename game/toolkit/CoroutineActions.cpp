/*
 * Runs callers' callbacks later or repeatedly, as coroutines owned by the shared instance. The
 * starters refuse empty required callbacks, fetch the instance, and move the callbacks into a
 * routine; a refusal at either step returns an empty handle. The form with an id also records its
 * routine in coroutineDict, so that a later start with that id stops the earlier one, and the
 * routine itself checks the registry to quit once replaced. Repeating routines remember the frame
 * of their last run to keep repeated work to one pass per frame.
 */
#include "toolkit/CoroutineActions.h"

namespace ec {

namespace {
// An empty callback would only fail later, inside the routine; refuse the request at the call instead.
bool Missing(const char* operation, const char* argument, bool empty) {
    if (empty)
        Log::Errorf("CoroutineActions.{}: the {} callback is empty", operation, argument);
    return empty;
}
} // namespace

void CoroutineActions::Initialize() {
    if (isDebug)
        DLog::D<CoroutineActions>("CoroutineActions.DebugEnabled");
    SetEnabled(true);
}

RoutineHandle CoroutineActions::ExecuteAction(float delay, Action action) {
    if (isDebug)
        DLog::D<CoroutineActions>(fmt::format("ExecuteAction delay {}", delay));
    if (Missing("ExecuteAction", "action", !action))
        return {};
    // With no instance to own the routine, nothing is scheduled and the action never runs.
    Ref<CoroutineActions> owner = Instance();
    if (!owner)
        return {};
    return owner->StartCoroutine(ExecuteActionCoroutine(delay, std::move(action)));
}

RoutineHandle CoroutineActions::DoActionUntilConditionIsTrue(Condition condition, Action action) {
    // The empty end action is allowed: the routine tests it before calling.
    return DoActionUntilConditionIsTrue(std::move(condition), std::move(action), Action{});
}

RoutineHandle CoroutineActions::DoActionUntilConditionIsTrue(Condition condition, Action action,
                                                             Action endAction) {
    if (isDebug)
        DLog::D<CoroutineActions>("DoActionUntilConditionIsTrue");
    // The checks short-circuit, so when both callbacks are empty only the condition is logged.
    if (Missing("DoActionUntilConditionIsTrue", "condition", !condition) ||
        Missing("DoActionUntilConditionIsTrue", "action", !action))
        return {};
    Ref<CoroutineActions> owner = Instance();
    if (!owner)
        return {};
    // Without an identity the routine skips the replacement checks and ends through its condition
    // or a stop.
    return owner->StartCoroutine(DoActionUntilConditionIsTrueCoroutine(
        std::move(condition), std::move(action), std::move(endAction), std::nullopt));
}

// Per id, a registered start holds for the rest of its frame: a second request in that frame gets
// an empty handle and leaves the first running. In a later frame the new request takes over.
RoutineHandle CoroutineActions::DoActionUntilConditionIsTrue(int32_t coroutineId, Condition condition,
                                                             Action action) {
    if (isDebug)
        DLog::D<CoroutineActions>(fmt::format("DoActionUntilConditionIsTrue id: {}", coroutineId));
    if (Missing("DoActionUntilConditionIsTrue", "condition", !condition) ||
        Missing("DoActionUntilConditionIsTrue", "action", !action))
        return {};
    Ref<CoroutineActions> owner = Instance();
    if (!owner)
        return {};
    // Comes after the callback and instance checks, so a request refused by them leaves the
    // running routine of this id untouched.
    if (!StopCoroutineById(coroutineId))
        return {};
    // The routine receives a copy whose handle is still empty; it needs only the id and the start
    // frame. The handle is filled in afterwards for the registry.
    CoroutineControll control{coroutineId, {}, Time::frameCount()};
    control.coroutine = owner->StartCoroutine(
        DoActionUntilConditionIsTrueCoroutine(std::move(condition), std::move(action), Action{}, control));
    // IsReplaced treats a missing entry as not replaced, so a routine that checks before this line
    // does not quit by mistake.
    AddCoroutineWithId(coroutineId, control);
    return control.coroutine;
}

RoutineHandle CoroutineActions::WaitForConditionAndDoAction(Condition condition, Action action) {
    if (isDebug)
        DLog::D<CoroutineActions>("WaitForConditionAndDoAction");
    if (Missing("WaitForConditionAndDoAction", "condition", !condition) ||
        Missing("WaitForConditionAndDoAction", "action", !action))
        return {};
    Ref<CoroutineActions> owner = Instance();
    if (!owner)
        return {};
    return owner->StartCoroutine(
        WaitForConditionAndDoActionCoroutine(std::move(condition), std::move(action)));
}

RoutineHandle CoroutineActions::ChangeFloat(FloatAction action, float from, float to, float delayBefore,
                                            float time, bool isInstaSet) {
    if (isDebug)
        DLog::D<CoroutineActions>("ChangeFloat");
    if (Missing("ChangeFloat", "action", !action))
        return {};
    Ref<CoroutineActions> owner = Instance();
    if (!owner)
        return {};
    return owner->StartCoroutine(
        ChangeFloatCoroutine(std::move(action), from, to, delayBefore, time, isInstaSet));
}

RoutineHandle CoroutineActions::OnValueChangeEndless(Condition condition, Action action) {
    if (isDebug)
        DLog::D<CoroutineActions>("OnValueChangeEndless");
    if (Missing("OnValueChangeEndless", "condition", !condition) ||
        Missing("OnValueChangeEndless", "action", !action))
        return {};
    Ref<CoroutineActions> owner = Instance();
    if (!owner)
        return {};
    return owner->StartCoroutine(OnValueChangeEndlessCoroutine(std::move(condition), std::move(action)));
}

void CoroutineActions::Stop(RoutineHandle coroutine) {
    if (isDebug)
        DLog::D<CoroutineActions>("Stop");
    if (!coroutine)
        return;
    if (Ref<CoroutineActions> owner = Instance())
        owner->StopCoroutine(coroutine);
}

// True means the id is free for a new start, whether or not something was stopped; false means its
// entry was made in this very frame. For an entry from frame 100, a call in frame 100 returns
// false, and one in frame 101 removes it, stops its routine and returns true.
bool CoroutineActions::StopCoroutineById(int32_t id) {
    auto& dict = *coroutineDict;
    auto it = dict.find(id);
    if (it == dict.end())
        return true;
    if (it->second.frame == Time::frameCount())
        return false;
    // Stop may run routine code that touches the registry, so take the entry out first.
    RoutineHandle previous = it->second.coroutine;
    dict.erase(it);
    if (previous)
        Stop(previous);
    return true;
}

void CoroutineActions::AddCoroutineWithId(int32_t id, const CoroutineControll& control) {
    (*coroutineDict)[id] = control;
}

// The comparison is strict because a routine normally finds its own entry, with an equal frame. A
// routine started in frame 100 counts as replaced once the entry for its id says 105.
bool CoroutineActions::IsReplaced(const CoroutineControll& own) {
    auto& dict = *coroutineDict;
    auto it = dict.find(own.id);
    return it != dict.end() && it->second.frame > own.frame;
}

// ---- routines: every piece of state is a parameter or a local, so it lives in the coroutine frame
// ----------

Routine CoroutineActions::ExecuteActionCoroutine(float delay, Action action) {
    co_await WaitForSeconds(delay);
    if (isDebug)
        DLog::D<CoroutineActions>("ExecuteAction action");
    action();
}

// The action repeats as long as the condition returns true, and the first false ends the routine,
// whatever the name suggests. If the condition is false at the start, only the end action runs.
Routine CoroutineActions::DoActionUntilConditionIsTrueCoroutine(Condition condition, Action action,
                                                                Action endAction,
                                                                std::optional<CoroutineControll> own) {
    if (isDebug)
        DLog::D<CoroutineActions>("DoActionUntilConditionIsTrueCoroutine");
    // No frame bears this number, so the first pass does not wait.
    int lastRunFrame = -1;
    for (;;) {
        if (!condition()) {
            if (endAction)
                endAction();
            co_return;
        }
        // The condition is not evaluated again while waiting out the frame of the last run.
        while (lastRunFrame == Time::frameCount())
            co_await WaitForEndOfFrame();
        // Another start with this id may have happened during the wait, so this is checked before
        // acting again.
        if (own && IsReplaced(*own))
            co_return;
        lastRunFrame = Time::frameCount();
        action();
        // The action itself may have started a successor under the same id.
        if (own && IsReplaced(*own))
            co_return;
        // Resuming from this wait may still fall in the same frame, which is why the loop above
        // compares frame counts as well.
        co_await WaitForEndOfFrame();
    }
}

// The condition is tested before the first wait, so one that already holds triggers the action
// without delay. The action runs once.
Routine CoroutineActions::WaitForConditionAndDoActionCoroutine(Condition condition, Action action) {
    if (isDebug)
        DLog::D<CoroutineActions>("WaitForConditionAndDoActionCoroutine");
    while (!condition())
        co_await WaitForEndOfFrame();
    action();
}

Routine CoroutineActions::ChangeFloatCoroutine(FloatAction action, float from, float to, float delayBefore,
                                               float time, bool isInstaSet) {
    // Sends the start value before the delay, so the receiver does not keep its old value while
    // waiting.
    if (isInstaSet)
        action(from);
    co_await WaitForSeconds(delayBefore);
    float timer = 0;
    float percent = 0;
    int lastRunFrame = -1;
    // A zero or negative duration jumps to the end value once the delay is over, and keeps the
    // division below from seeing zero.
    if (time <= 0) {
        action(to);
        co_return;
    }
    for (;;) {
        while (lastRunFrame == Time::frameCount())
            co_await WaitForEndOfFrame();
        lastRunFrame = Time::frameCount();
        // The value uses the fraction reached before this frame's time is added, so only the last is `to`.
        action(from + percent * (to - from));
        // With from 0, to 10, a time of 1 and frames of 0.25, the action receives 0, 2.5, 5 and
        // 7.5, then the final 10.
        timer += Time::deltaTime();
        percent = timer / time;
        co_await WaitForEndOfFrame();
        // Written as a negation so that a NaN timer or time also ends the routine. The end value
        // is passed directly, so neither rounding nor a long last frame can miss or overshoot it.
        if (!(timer < time)) {
            action(to);
            co_return;
        }
    }
}

// Has no exit of its own and runs until stopped, for instance by passing its handle to Stop.
Routine CoroutineActions::OnValueChangeEndlessCoroutine(Condition condition, Action action) {
    if (isDebug)
        DLog::D<CoroutineActions>("OnValueChangeEndlessCoroutine");
    int lastRunFrame = -1;
    for (;;) {
        while (lastRunFrame == Time::frameCount())
            co_await WaitForEndOfFrame();
        lastRunFrame = Time::frameCount();
        // No earlier value is remembered here: a condition that stays true triggers the action on
        // each pass, so detecting a change is up to the condition.
        if (condition())
            action();
        co_await WaitForEndOfFrame();
    }
}

} // namespace ec
