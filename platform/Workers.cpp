#include "platform/Workers.h"

#include <algorithm>

namespace rt {

namespace {
// A build without threads (the browser's, which runs on the page's one
// thread) has one worker that runs each task at once, in Post.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
}  // namespace

Workers::Workers(unsigned threads)
    : count_(!kThreads ? 1u
             : threads ? threads
                       : std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1) {}

Workers::~Workers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void Workers::Post(std::function<void()> task) {
    if (!kThreads) {
        task();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        if (threads_.empty())
            for (unsigned i = 0; i < count_; ++i) threads_.emplace_back([this] { Run(); });
    }
    wake_.notify_one();
}

void Workers::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
}

void Workers::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (stopping_) return;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        ++running_;
        lock.unlock();
        task();
        task = nullptr;  // what it held goes here, on this thread
        lock.lock();
        if (--running_ == 0 && tasks_.empty()) idle_.notify_all();
    }
}

}  // namespace rt
