#pragma once
// Routines: coroutines owned by a component and advanced once per frame.
//
//   Routine Blink(Image* image) {
//       co_await WaitForSeconds(0.5f);
//       image->SetColor(Color::White());
//   }
//   StartRoutine(Blink(image));
//
// Starting a routine runs it at once up to its first wait. Afterwards the
// scheduler resumes it in the routine step of a later frame (never in the frame
// in which it suspended) when its wait is over. A routine ends when its body
// returns, when it is stopped, or when its owner's object is destroyed.

#include <functional>
#include <memory>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Ref.h"

namespace rt {

class Component;
class FrameClock;
class Routine;
struct RoutineState;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Frame, Seconds, Until, While, Other, Nested };
    Kind kind = Kind::None;
    double seconds = 0;                 // Seconds: the length asked for
    double resumeAt = 0;                // Seconds: the scaled time at which it resumes
    std::function<bool()> predicate;    // Until / While
    std::weak_ptr<RoutineState> other;  // Other: the routine waited for
    std::unique_ptr<Routine> nested;    // Nested: a routine to start and wait for
};

class [[nodiscard]] Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // co_await on a routine starts it on the same owner and waits until it ends.
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> awaiting);
    void await_resume() const noexcept {}

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// A started routine, seen from outside: it can be asked whether it still runs
// and be stopped. Empty handles are allowed and never run.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    const std::weak_ptr<RoutineState>& state() const { return state_; }

    // co_await on a handle waits until that routine ends.
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> awaiting) const;
    void await_resume() const noexcept {}

  private:
    std::weak_ptr<RoutineState> state_;
};

// Awaitables.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
        h.promise().wait.kind = RoutineWait::Kind::Seconds;
        h.promise().wait.seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
        h.promise().wait.kind = RoutineWait::Kind::Frame;
    }
    void await_resume() const noexcept {}
};

// A condition written inside the co_await expression should capture by
// reference (the routine's own locals outlive the wait): g++ 12 destroys the
// by-value captures of a lambda temporary in a co_await expression twice.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) {
        h.promise().wait.kind = RoutineWait::Kind::Until;
        h.promise().wait.predicate = std::move(condition);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) {
        h.promise().wait.kind = RoutineWait::Kind::While;
        h.promise().wait.predicate = std::move(condition);
    }
    void await_resume() const noexcept {}
};

template <class P>
void Routine::await_suspend(coro::coroutine_handle<P> awaiting) {
    awaiting.promise().wait.kind = RoutineWait::Kind::Nested;
    awaiting.promise().wait.nested = std::make_unique<Routine>(std::move(*this));
}

// The scheduler entry of one started routine.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::weak_ptr<const bool> ownerLife;
    long suspendedFrame = -1;  // frame in which it last suspended
    bool finished = false;
    bool stopped = false;
    bool running = false;  // inside a resume right now
    ~RoutineState();
};

// Advances every started routine once per frame, in the order they were started.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const FrameClock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, Component* owner, const LifeToken& ownerLife);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component* owner);
    // The routine step of a frame.
    void Step();
    // Routines that have not ended.
    std::size_t Count() const;

  private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void ResumeWaitersOf(const std::shared_ptr<RoutineState>& ended);
    void Collect();

    const FrameClock& clock_;
    std::vector<std::shared_ptr<RoutineState>> entries_;
};

}  // namespace rt
