#pragma once
// Worker threads for work that must not hold up a frame (decoding the assets
// of a scene that is loading). Tasks run in the order posted, on a few
// threads started at the first post; they touch only what is safe to share
// (the asset store). Ending the pool drops the tasks not begun and waits for
// those running. A build without threads runs each task at once, in Post.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {

class Workers {
  public:
    // `threads` 0: one fewer than the machine has cores, from 1 to 4.
    explicit Workers(unsigned threads = 0);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    unsigned threadCount() const { return count_; }
    void Post(std::function<void()> task);
    // Waits until every task posted so far has run (tests, measurements).
    void WaitIdle();

  private:
    void Run();
    unsigned count_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    unsigned running_ = 0;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace rt
