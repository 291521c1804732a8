#pragma once

// Threads that take a check's independent parts off the thread it runs on.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ampsupply {

// Tasks are taken in the order started, each by a helper thread or by the
// caller: Wait runs the awaited task itself when no helper has taken it yet,
// and while it waits for one a helper runs, it takes the next task not yet
// taken. So the work is shared out whatever the number of helpers, and with
// none every task runs on the caller, in Wait. A task is a void function
// that leaves its result where the caller reads it after Wait.
class HelperThreads {
public:
    using Task = std::function<void()>;

    explicit HelperThreads(int threads);
    // Tasks never taken are dropped; those running are waited for.
    ~HelperThreads();
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    std::size_t Start(Task task);
    // Returns once `task` has run; throws what it threw.
    void Wait(std::size_t task);
    int Threads() const { return static_cast<int>(threads_.size()); }

    // Helpers worth starting for a few long tasks: one core fewer than the
    // machine has, at most `most`; none where the build has no threads.
    static int Available(int most);

private:
    enum class State { Waiting, Taken, Done };
    struct Entry {
        Task task;
        State state = State::Waiting;
        std::exception_ptr error;
    };

    void Serve();
    // Runs entry i, taken under `lock`, with the lock released.
    void Run(std::size_t i, std::unique_lock<std::mutex>& lock);
    std::size_t FirstWaiting(); // entries_.size(): none

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> entries_;   // (a deque: entries keep their place as it grows)
    std::size_t waitingFrom_ = 0; // no entry before it waits (they never wait again)
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

} // namespace ampsupply
