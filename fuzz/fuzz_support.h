#pragma once

// Helpers shared by the fuzz targets: a failed property prints what went
// wrong and traps, so that libFuzzer keeps the input as a crash.

#include <cstdio>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz property failed: %s", what);
    if (!detail.empty())
        std::fprintf(stderr, " [%.*s]", static_cast<int>(detail.size()), detail.data());
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    __builtin_trap();
}

inline void Require(bool condition, const char* what, std::string_view detail = {}) {
    if (!condition)
        Fail(what, detail);
}

// True when a text contains "nan" or "inf" in any letter case: the way the
// standard library spells a NaN or an infinity.
inline bool LooksNonFinite(std::string_view text) {
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    for (size_t i = 0; i + 3 <= text.size(); ++i) {
        const char a = lower(text[i]), b = lower(text[i + 1]), c = lower(text[i + 2]);
        if ((a == 'n' && b == 'a' && c == 'n') || (a == 'i' && b == 'n' && c == 'f'))
            return true;
    }
    return false;
}

} // namespace fuzz
