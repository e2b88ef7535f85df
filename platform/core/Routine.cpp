/*
 * Runs coroutines in steps on behalf of their owners. Start moves a routine's frame into the
 * entries table and runs it to its first wait; Park then files a handle under the kind of wait,
 * and the ResumeFixed, ResumeFrame and ResumeEndOfFrame passes continue those that are ready. A
 * routine that awaits another sits in WaitKind::Child until the child ends. Each step may start
 * routines and so move the table, which is why entries are looked up again after a resume. Slot 0
 * means none.
 */
#include "Routine.h"

#include "Component.h"
#include "Engine.h"
#include "Log.h"

namespace ec {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle)
            handle.destroy();
        handle = o.handle;
        o.handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle)
        handle.destroy();
}

namespace detail {
void Park(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> condition) {
    auto& p = h.promise();
    // Adopt sets the scheduler before the first step, so null means the routine was not started
    // through one.
    if (!p.scheduler)
        throw std::logic_error("a Routine was awaited outside a scheduler: start it with StartCoroutine");
    p.scheduler->Park(p.slot, kind, seconds, std::move(condition));
}
} // namespace detail

bool Routine::Awaiter::await_suspend(Handle parent) {
    RoutineScheduler* s = parent.promise().scheduler;
    if (!s)
        throw std::logic_error("a Routine was awaited outside a scheduler: start it with StartCoroutine");
    uint32_t parentSlot = parent.promise().slot;
    // Copies: adopting the child may grow the table and move the parent's entry.
    ObjectId owner = s->entries[parentSlot].owner;
    std::string ownerName = s->entries[parentSlot].ownerName;
    // Parent 0 for now: if the child ends in its first step, Resume must not resume a parent that
    // is still inside this call. The link is made below, once the child is known to be waiting.
    uint32_t childSlot = s->Adopt(child, owner, ownerName, 0);
    uint32_t childGen = s->entries[childSlot].generation;
    s->entries[parentSlot].wait = WaitKind::Child;
    s->Resume(childSlot);
    auto& ce = s->entries[childSlot];
    // The generation catches a slot that was freed and then reused within the step.
    if (!ce.active || ce.generation != childGen) {
        s->entries[parentSlot].wait = WaitKind::None;
        return false; // the child ended within its first step: carry on at once
    }
    ce.parent = parentSlot;
    return true;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries)
        if (e.active && e.handle)
            e.handle.destroy();
}

uint32_t RoutineScheduler::NewSlot() {
    if (!freeSlots.empty()) {
        uint32_t s = freeSlots.back();
        freeSlots.pop_back();
        return s;
    }
    entries.emplace_back();
    return static_cast<uint32_t>(entries.size() - 1);
}

uint32_t RoutineScheduler::Adopt(Routine::Handle h, ObjectId owner, const std::string& ownerName,
                                 uint32_t parent) {
    uint32_t slot = NewSlot();
    auto& e = entries[slot];
    e.handle = h;
    e.owner = owner;
    e.ownerName = ownerName;
    e.parent = parent;
    e.active = true;
    e.wait = WaitKind::None;
    e.stopRequested = false;
    // Both must be set before the first resume, since detail::Park and await_suspend read them.
    h.promise().scheduler = this;
    h.promise().slot = slot;
    ++running;
    return slot;
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner, const std::string& ownerName) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    uint32_t slot = Adopt(h, owner, ownerName, 0);
    uint32_t gen = entries[slot].generation;
    Resume(slot);
    const auto& e = entries[slot];
    if (!e.active || e.generation != gen)
        return {};
    return {slot, gen};
}

void RoutineScheduler::Free(uint32_t slot) {
    auto& e = entries[slot];
    // The entry is finished with before destroy() runs, because destructors of the routine's
    // locals may call the scheduler and move the table. The new generation makes handles left in
    // the wait lists stale, so no list has to be searched.
    Routine::Handle h = e.handle;
    e.handle = nullptr;
    e.active = false;
    e.condition = nullptr;
    e.wait = WaitKind::None;
    ++e.generation;
    --running;
    freeSlots.push_back(slot);
    if (h)
        h.destroy(); // locals of the routine are destroyed here
}

void RoutineScheduler::Resume(uint32_t slot) {
    Routine::Handle h = entries[slot].handle;
    // Tells Stop that the frame is executing and must not be destroyed yet.
    entries[slot].resuming = true;
    entries[slot].wait = WaitKind::None;
    h.resume();
    // The entries may have moved: new routines can start inside the step.
    auto& e = entries[slot];
    e.resuming = false;
    if (h.done()) {
        if (auto error = h.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& ex) {
                auto* owner = dynamic_cast<Component*>(Object::Resolve(e.owner));
                Engine::ReportException("coroutine", owner, ex);
            }
        }
        // Copied first, since Free can cause the entries to move. A routine that failed also wakes
        // its waiting parent, after the report.
        uint32_t parent = e.parent;
        Free(slot);
        if (parent && entries[parent].active && entries[parent].wait == WaitKind::Child)
            Resume(parent);
    } else if (e.stopRequested) {
        Free(slot);
    }
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h))
        return;
    auto& e = entries[h.slot];
    if (e.resuming)
        e.stopRequested = true; // freed when its current step returns
    else
        Free(h.slot);
}

// Children carry their parent's owner, so they stop too. The loop uses an index because destroying
// a routine may grow the table.
void RoutineScheduler::StopOwnedBy(ObjectId owner) {
    for (uint32_t i = 1; i < entries.size(); ++i)
        if (entries[i].active && entries[i].owner == owner)
            Stop({i, entries[i].generation});
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return h.slot != 0 && h.slot < entries.size() && entries[h.slot].active &&
           entries[h.slot].generation == h.generation && !entries[h.slot].stopRequested;
}

// Notes the wait and queues a handle in the list for its kind. With gameTime 10.0 and 0.5 seconds,
// until becomes 10.5, and the routine continues in the first later frame whose time has reached
// that.
void RoutineScheduler::Park(uint32_t slot, WaitKind kind, double secs, std::function<bool()> condition) {
    auto& e = entries[slot];
    e.wait = kind;
    e.parkedFrame = frame;
    e.until = gameTime + secs;
    e.condition = std::move(condition);
    RoutineHandle h{slot, e.generation};
    switch (kind) {
    case WaitKind::NextFrame:
        nextFrame.push_back(h);
        break;
    case WaitKind::Seconds:
        seconds.push_back(h);
        break;
    case WaitKind::EndOfFrame:
        endOfFrame.push_back(h);
        break;
    case WaitKind::FixedUpdate:
        fixed.push_back(h);
        break;
    case WaitKind::Condition:
        conditions.push_back(h);
        break;
    default:
        break;
    }
}

void RoutineScheduler::ResumeList(std::vector<RoutineHandle>& list, WaitKind kind) {
    if (list.empty())
        return;
    std::vector<RoutineHandle> work;
    // Swapped out so that routines which park again during the pass join the emptied list instead
    // of the one being walked.
    work.swap(list);
    std::vector<RoutineHandle> keep;
    for (RoutineHandle h : work) {
        if (!IsRunning(h) || entries[h.slot].wait != kind)
            continue;
        auto& e = entries[h.slot];
        bool ready = true;
        switch (kind) {
        case WaitKind::NextFrame:
            ready = e.parkedFrame < frame;
            break;
        case WaitKind::Seconds:
            // A routine parked in this frame waits for a later one, so even a wait of 0 seconds
            // lasts a frame.
            ready = e.parkedFrame < frame && gameTime >= e.until;
            break;
        case WaitKind::Condition: {
            if (e.parkedFrame >= frame) {
                ready = false;
                break;
            }
            try {
                ready = e.condition();
            } catch (const std::exception& ex) {
                Engine::ReportException("coroutine condition",
                                        dynamic_cast<Component*>(Object::Resolve(e.owner)), ex);
                Free(h.slot);
                continue;
            }
            break;
        }
        default:
            break;
        }
        if (ready)
            Resume(h.slot);
        else
            keep.push_back(h);
    }
    // Those still waiting go ahead of the ones parked during the pass, which keeps the order of
    // parking.
    list.insert(list.begin(), keep.begin(), keep.end());
}

void RoutineScheduler::ResumeFixed() {
    // This kind has no frame test, so a routine that waits again continues at the next call, even
    // within the same frame.
    ResumeList(fixed, WaitKind::FixedUpdate);
}

void RoutineScheduler::ResumeFrame(double now, int frameNumber) {
    // Set first, as Park and the readiness tests read both. A routine resumed from nextFrame that
    // then waits on seconds has parkedFrame equal to frame, so the later passes here leave it for
    // the next frame.
    gameTime = now;
    frame = frameNumber;
    ResumeList(nextFrame, WaitKind::NextFrame);
    ResumeList(seconds, WaitKind::Seconds);
    ResumeList(conditions, WaitKind::Condition);
}

void RoutineScheduler::ResumeEndOfFrame(int frameNumber) {
    frame = frameNumber;
    ResumeList(endOfFrame, WaitKind::EndOfFrame);
}

} // namespace ec
