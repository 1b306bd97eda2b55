/*
 * Runs coroutines by polling. Start wraps one in a shared RoutineState and runs it to its first
 * suspension; each co_await leaves a wait record in the promise, which Step checks in later frames
 * before resuming. The scheduler's list holds the lasting strong reference while handles hold weak
 * ones, so a coroutine frame dies with its entry. Stopping only sets a flag, and Collect removes
 * ended entries once Step's loop is over.
 */
#include "platform/Routine.h"

#include <algorithm>

#include "platform/FrameClock.h"

namespace rt {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far goes first, and the source is emptied below, so two Routines never
        // destroy the same frame.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

bool RoutineHandle::IsRunning() const {
    // An expired reference means the entry is already gone, so it counts as ended, just like an
    // empty handle.
    auto s = state_.lock();
    return s && !s->finished && !s->stopped && !s->ownerLife.expired();
}

void RoutineHandle::await_suspend(coro::coroutine_handle<Routine::promise_type> awaiting) const {
    awaiting.promise().wait.kind = RoutineWait::Kind::Other;
    awaiting.promise().wait.other = state_;
}

RoutineScheduler::~RoutineScheduler() {
    entries_.clear();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner,
                                      const LifeToken& ownerLife) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->owner = owner;
    state->ownerLife = ownerLife;
    if (!state->handle) {
        state->finished = true;
        return RoutineHandle(state);
    }
    // Listed before the first run, so a StopAll called from the body already finds it.
    entries_.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    // Only a mark: a routine may stop itself, and its frame must not be destroyed while its body
    // runs.
    if (auto s = handle.state().lock()) s->stopped = true;
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->stopped = true;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    auto& wait = state->handle.promise().wait;
    // Drops the old predicate and leaves kind None, which Step treats as ready in a later frame.
    wait = RoutineWait{};
    state->running = true;
    state->handle.resume();
    state->running = false;
    // final_suspend keeps the frame alive after the body returns, so done() may be asked here.
    if (state->handle.done()) {
        state->finished = true;
        return;
    }
    state->suspendedFrame = clock_.frameCount();
    auto& w = state->handle.promise().wait;
    if (w.kind == RoutineWait::Kind::Seconds) w.resumeAt = clock_.time() + w.seconds;
    if (w.kind == RoutineWait::Kind::Nested) {
        // The inner routine runs at once up to its own first wait; the outer
        // one then waits for it to end.
        Routine inner = std::move(*w.nested);
        w.nested.reset();
        auto owner = state->owner;
        LifeToken life = state->ownerLife.lock();
        RoutineHandle innerHandle = life ? Start(std::move(inner), owner, life) : RoutineHandle();
        auto& again = state->handle.promise().wait;
        // Even if the inner routine has already ended, the outer one goes on in a later frame,
        // since its suspendedFrame is this one.
        again.kind = RoutineWait::Kind::Other;
        again.other = innerHandle.state();
    }
}

void RoutineScheduler::Step() {
    const long frame = clock_.frameCount();
    // Walk by index: a resumed routine may start others, which are appended
    // and first looked at in the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference into the vector: a body that starts routines appends to it and
        // may make it reallocate.
        std::shared_ptr<RoutineState> s = entries_[i];
        if (s->finished || s->stopped) continue;
        if (s->ownerLife.expired()) {
            s->stopped = true;
            continue;
        }
        if (s->suspendedFrame == frame) continue;
        auto& w = s->handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::Frame:
                ready = true;
                break;
            case RoutineWait::Kind::Seconds:
                ready = clock_.time() + kTimeEpsilon >= w.resumeAt;
                break;
            case RoutineWait::Kind::Until:
                ready = w.predicate();
                break;
            case RoutineWait::Kind::While:
                ready = !w.predicate();
                break;
            case RoutineWait::Kind::Other:
                ready = !RoutineHandle(w.other).IsRunning();
                break;
            // Resume turns Nested into Other before it returns, so this case only completes the
            // switch.
            case RoutineWait::Kind::Nested:
                ready = false;
                break;
        }
        if (ready) {
            Resume(s);
            if (s->finished) ResumeWaitersOf(s);
        }
    }
    Collect();
}

// Routines waiting for one that has just ended go on in the same frame, as if
// its body were part of theirs; otherwise every awaited routine would add a frame.
void RoutineScheduler::ResumeWaitersOf(const std::shared_ptr<RoutineState>& ended) {
    const long frame = clock_.frameCount();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::shared_ptr<RoutineState> s = entries_[i];
        if (s->finished || s->stopped || s->running || s->ownerLife.expired() ||
            s->suspendedFrame == frame)
            continue;
        const auto& w = s->handle.promise().wait;
        if (w.kind != RoutineWait::Kind::Other || w.other.lock() != ended) continue;
        Resume(s);
        // Chains unwind in one frame: with A waiting for B and B for C, the end of C resumes B,
        // and if B ends too, A follows.
        if (s->finished) ResumeWaitersOf(s);
    }
}

void RoutineScheduler::Collect() {
    std::erase_if(entries_, [](const std::shared_ptr<RoutineState>& s) {
        return (s->finished || s->stopped || s->ownerLife.expired()) && !s->running;
    });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& s) {
        return !s->finished && !s->stopped && !s->ownerLife.expired();
    }));
}

}  // namespace rt
