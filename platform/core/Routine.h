#pragma once
// Resumable routines: C++20 coroutines owned by a component and run by its scene's scheduler.
//
//     Routine Blink(Ref<Image> image) {
//         for (;;) { co_await WaitForSeconds(0.5f); ... }
//     }
//     RoutineHandle h = StartCoroutine(Blink(image));   // from inside a Behaviour
//
// The first step runs inside StartCoroutine. Waits: NextFrame (per-frame phase of the next frame),
// WaitForSeconds (game time; zero or less resumes on the next frame), WaitForEndOfFrame (after rendering;
// begun at the end of a frame it resumes at the end of the next one), WaitForFixedUpdate (after the next
// physics step), WaitUntil(predicate) (checked in the per-frame phase), and co_await of another Routine
// (runs it to its end). A routine ends when it returns, when stopped through its handle, or when its owner's
// object is deactivated or destroyed; disabling the owning behaviour does not stop it. Parameters are
// copied into the routine; a lambda coroutine must not rely on its captures outliving the call.

#include "Object.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace ec {

class RoutineScheduler;

struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine frame over to a scheduler.
    Handle Release() {
        Handle h = handle;
        handle = nullptr;
        return h;
    }

    // co_await of a routine inside a routine: runs it under the same owner and resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, EndOfFrame, FixedUpdate, Condition, Child };

namespace detail {
void Park(Routine::Handle h, WaitKind kind, double seconds = 0, std::function<bool()> condition = {});
}

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Park(h, WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Park(h, WaitKind::Seconds, seconds); }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Park(h, WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Park(h, WaitKind::FixedUpdate); }
    void await_resume() const noexcept {}
};

// Resumes in the per-frame phase of the first frame (after the current one) at which the predicate is true.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::Park(h, WaitKind::Condition, 0, std::move(predicate)); }
    void await_resume() const noexcept {}
};

// Runs the routines of one scene. Slots and generations make stale handles harmless.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step now. Returns an empty handle when the routine ended within it.
    RoutineHandle Start(Routine routine, ObjectId owner, const std::string& ownerName = {});
    void Stop(RoutineHandle h);
    void StopOwnedBy(ObjectId owner);
    bool IsRunning(RoutineHandle h) const;
    size_t RunningCount() const { return running; }

    // Frame phases (Engine::Frame).
    void ResumeFixed();
    void ResumeFrame(double gameTime, int frame);
    void ResumeEndOfFrame(int frame);

    // Used by the awaitables.
    void Park(uint32_t slot, WaitKind kind, double seconds, std::function<bool()> condition);
    double gameTime = 0;
    int frame = 0;

private:
    struct Entry {
        Routine::Handle handle;
        uint32_t generation = 1;
        ObjectId owner;
        WaitKind wait = WaitKind::None;
        double until = 0;
        int parkedFrame = 0;
        std::function<bool()> condition;
        uint32_t parent = 0; // slot of a routine waiting for this one to end
        bool active = false;
        bool resuming = false;
        bool stopRequested = false;
        std::string ownerName;
    };

    uint32_t NewSlot();
    uint32_t Adopt(Routine::Handle h, ObjectId owner, const std::string& ownerName, uint32_t parent);
    void Resume(uint32_t slot);
    void Free(uint32_t slot);
    void ResumeList(std::vector<RoutineHandle>& list, WaitKind kind);

    friend struct Routine::Awaiter;

    std::vector<Entry> entries{Entry{}};
    std::vector<uint32_t> freeSlots;
    std::vector<RoutineHandle> nextFrame, seconds, endOfFrame, fixed, conditions;
    std::vector<RoutineHandle> scratch;
    size_t running = 0;
};

} // namespace ec
