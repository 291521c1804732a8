#include "sim/helper_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ampsupply {
namespace {

// Every task runs once, whoever takes it; with no helper on the caller.
TEST(HelperThreads, EveryTaskRunsOnceWhateverTheHelpers) {
    for (int count : {0, 1, 2}) {
        HelperThreads helpers(count);
        EXPECT_EQ(helpers.Threads(), count);
        std::vector<std::atomic<int>> runs(8);
        std::vector<std::thread::id> ranOn(runs.size());
        std::vector<std::size_t> ids;
        for (std::size_t i = 0; i < runs.size(); ++i)
            ids.push_back(helpers.Start([&, i] {
                ++runs[i];
                ranOn[i] = std::this_thread::get_id();
            }));
        for (std::size_t id : ids)
            helpers.Wait(id);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i], 1) << count << " helpers, task " << i;
            if (count == 0) {
                EXPECT_EQ(ranOn[i], std::this_thread::get_id());
            }
        }
    }
}

// Waiting for a task a helper is running returns once it has run.
TEST(HelperThreads, WaitReturnsOnceATakenTaskHasRun) {
    HelperThreads helpers(1);
    std::promise<void> taken;
    std::atomic<bool> done = false;
    const std::size_t task = helpers.Start([&] {
        taken.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        done = true;
    });
    taken.get_future().wait();
    helpers.Wait(task);
    EXPECT_TRUE(done);
}

TEST(HelperThreads, WaitThrowsWhatItsTaskThrew) {
    for (int count : {0, 1}) {
        HelperThreads helpers(count);
        const std::size_t failing =
            helpers.Start([] { throw std::runtime_error("no steady state"); });
        bool ran = false;
        const std::size_t fine = helpers.Start([&ran] { ran = true; });
        EXPECT_THROW(helpers.Wait(failing), std::runtime_error);
        EXPECT_NO_THROW(helpers.Wait(fine));
        EXPECT_TRUE(ran);
    }
}

// A task no helper has taken runs on the caller that waits for it, so that
// a busy helper never holds the caller up.
TEST(HelperThreads, CallerRunsWhatTheBusyHelperCannot) {
    HelperThreads helpers(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> taken;
    const std::size_t blocking = helpers.Start([&] {
        taken.set_value();
        released.wait();
    });
    taken.get_future().wait();
    std::thread::id ranOn;
    const std::size_t next = helpers.Start([&ranOn] { ranOn = std::this_thread::get_id(); });
    helpers.Wait(next);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    release.set_value();
    helpers.Wait(blocking);
}

} // namespace
} // namespace ampsupply
