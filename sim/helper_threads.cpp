#include "helper_threads.h"

#include <algorithm>
#include <system_error>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace ampsupply {

namespace {

// The page's WebAssembly module is built without threads (a page opened
// from file:// cannot share memory between its workers).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

// A new thread starts on its creator's core, and on a machine whose idle
// cores sleep the scheduler may leave it there for a tick or more (10 ms at
// 100 Hz), time-sharing with the caller while another core idles. So the
// creator moves it off its own core before it first runs: a thread that has
// not yet run moves at once, where one that moves itself must first get its
// turn on the caller's core (0.1-3.6 ms late in traced checks here; the
// caller takes over what a late helper has not begun, so whole checks gained
// 0-0.8 ms in side-by-side runs).
void KeepOffCore([[maybe_unused]] std::thread& thread, [[maybe_unused]] int callerCpu) {
#if defined(__linux__)
    cpu_set_t allowed;
    if (callerCpu < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 ||
        !CPU_ISSET(callerCpu, &allowed) || CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(callerCpu, &allowed);
    pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
#endif
}

int CurrentCpu() {
#if defined(__linux__)
    return sched_getcpu();
#else
    return -1;
#endif
}

} // namespace

int HelperThreads::Available(int most) {
    if (!kHasThreads)
        return 0;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, most);
}

HelperThreads::HelperThreads(int threads) {
    const int cpu = CurrentCpu();
    for (int i = 0; i < threads && kHasThreads; ++i) {
        try {
            threads_.emplace_back([this] { Serve(); });
            KeepOffCore(threads_.back(), cpu);
        } catch (const std::system_error&) {
            break; // (no more threads to be had: the caller does the rest)
        }
    }
}

HelperThreads::~HelperThreads() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

std::size_t HelperThreads::Start(Task task) {
    std::size_t id;
    {
        const std::lock_guard lock(mutex_);
        id = entries_.size();
        entries_.push_back(Entry{std::move(task), State::Waiting, nullptr});
    }
    changed_.notify_one();
    return id;
}

std::size_t HelperThreads::FirstWaiting() {
    while (waitingFrom_ < entries_.size() && entries_[waitingFrom_].state != State::Waiting)
        ++waitingFrom_;
    return waitingFrom_;
}

void HelperThreads::Run(std::size_t i, std::unique_lock<std::mutex>& lock) {
    Entry& e = entries_[i];
    e.state = State::Taken;
    Task task = std::move(e.task);
    lock.unlock();
    std::exception_ptr error;
    try {
        task();
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    entries_[i].error = error;
    entries_[i].state = State::Done;
    changed_.notify_all();
}

void HelperThreads::Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || FirstWaiting() < entries_.size(); });
        if (closing_)
            return;
        Run(FirstWaiting(), lock);
    }
}

void HelperThreads::Wait(std::size_t task) {
    std::unique_lock lock(mutex_);
    for (;;) {
        Entry& e = entries_.at(task);
        if (e.state == State::Done) {
            if (e.error)
                std::rethrow_exception(e.error);
            return;
        }
        if (e.state == State::Waiting) {
            Run(task, lock);
            continue;
        }
        if (const std::size_t other = FirstWaiting(); other < entries_.size()) {
            Run(other, lock);
            continue;
        }
        changed_.wait(lock);
    }
}

} // namespace ampsupply
