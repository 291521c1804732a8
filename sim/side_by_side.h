#pragma once

// Two independent pieces of a check run side by side where the machine has a
// second core: the second on a thread of its own, the first on the caller's.
// Each piece works on its own data, so the figures are the same, bit for bit,
// whichever way they run; the WebAssembly module, built without threads,
// runs them one after the other.

#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <utility>
#include <vector>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define AMPSUPPLY_SIDE_BY_SIDE 1
#include <thread>
#endif

namespace ampsupply {

// Whether RunSideBySide runs its pieces on two threads here.
inline bool SideBySideAvailable() {
#ifdef AMPSUPPLY_SIDE_BY_SIDE
    static const bool twoCores = std::thread::hardware_concurrency() > 1;
    return twoCores;
#else
    return false;
#endif
}

// Runs first() and second(); returns once both have ended. Where either
// throws, the exception of first() (or else of second()) is thrown on, after
// both have ended.
template <class First, class Second> void RunSideBySide(First&& first, Second&& second) {
#ifdef AMPSUPPLY_SIDE_BY_SIDE
    if (SideBySideAvailable()) {
        std::exception_ptr secondError;
        std::thread other;
        try {
            other = std::thread([&] {
                try {
                    second();
                } catch (...) {
                    secondError = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had (a process at its limit): one after the other.
            first();
            second();
            return;
        }
        std::exception_ptr firstError;
        try {
            first();
        } catch (...) {
            firstError = std::current_exception();
        }
        other.join();
        if (firstError)
            std::rethrow_exception(firstError);
        if (secondError)
            std::rethrow_exception(secondError);
        return;
    }
#endif
    first();
    second();
}

// Runs each(i) for i = 0 .. count - 1, the caller and a second thread taking
// the next index in turn, so that one long piece does not hold up the others.
// Every piece runs; where some throw, the exception of the lowest index is
// thrown on, as when they ran in order.
template <class Each> void ForEachSideBySide(std::size_t count, Each&& each) {
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i; (i = next++) < count;) {
            try {
                each(i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    if (count > 1)
        RunSideBySide(worker, worker);
    else
        worker();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

} // namespace ampsupply
