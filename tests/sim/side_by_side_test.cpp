#include "sim/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace ampsupply {
namespace {

std::string MessageOf(const auto& run) {
    try {
        run();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(SideBySide, BothPiecesRunAndTheirResultsAreThereAfter) {
    std::vector<int> a, b;
    RunSideBySide([&] { a.assign(1000, 1); }, [&] { b.assign(2000, 2); });
    EXPECT_EQ(a.size(), 1000u);
    EXPECT_EQ(b.size(), 2000u);
}

// The error told is the one the pieces would meet one after the other, and
// a piece still ends when the other has failed.
TEST(SideBySide, TheFirstPiecesErrorGoesBeforeTheSeconds) {
    const auto fail = [](const char* what) { return [what] { throw std::runtime_error(what); }; };
    std::atomic<bool> secondEnded{false};
    EXPECT_EQ(MessageOf([&] {
                  RunSideBySide(fail("first"), [&] {
                      secondEnded = true;
                      throw std::runtime_error("second");
                  });
              }),
              "first");
    EXPECT_TRUE(secondEnded);
    EXPECT_EQ(MessageOf([&] { RunSideBySide([] {}, fail("second")); }), "second");
    EXPECT_EQ(MessageOf([&] { RunSideBySide(fail("first"), [] {}); }), "first");
}

TEST(SideBySide, EachIndexRunsOnce) {
    std::vector<std::atomic<int>> runs(97);
    ForEachSideBySide(runs.size(), [&](std::size_t i) { ++runs[i]; });
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].load(), 1) << i;
}

// The lowest failing index's error, whichever thread met its error first:
// here the higher index fails at once and the lower one only after it.
TEST(SideBySide, EachTellsTheLowestIndexsError) {
    std::atomic<bool> highFailed{false};
    const std::string told = MessageOf([&] {
        ForEachSideBySide(12, [&](std::size_t i) {
            if (i == 9) {
                highFailed = true;
                throw std::runtime_error("nine");
            }
            if (i == 4) {
                while (SideBySideAvailable() && !highFailed.load()) {
                }
                throw std::runtime_error("four");
            }
        });
    });
    EXPECT_EQ(told, "four");
}

} // namespace
} // namespace ampsupply
