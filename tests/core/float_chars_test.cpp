// The C library's conversions stand in for <charconv> in the web edition.
// Natively both exist, so they are compared here digit for digit.

#include "calc/float_chars.h"

#include <cfloat>
#include <gtest/gtest.h>
#include <string>

namespace {

using ampsupply::CLibraryFromChars;
using ampsupply::CLibraryToChars;

std::string StdText(long double value, std::chars_format format, int precision) {
    char buffer[256];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, r.ptr);
}

std::string CText(long double value, std::chars_format format, int precision) {
    char buffer[256];
    const auto r = CLibraryToChars(buffer, buffer + sizeof buffer, value, format, precision);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buffer, r.ptr);
}

// Values with ties and carries at the 18th digit, tiny and huge ones.
const long double Values[] = {
    0.0L,     1.0L / 3,
    2.0L / 3, 26.5L,
    0.05L,    9.99999999999999999L,
    9.5L,     123456789012345678.0L,
    1e-4940L, LDBL_MIN,
    LDBL_MAX, 0.000123L,
    1e15L,    -7.25L,
};

TEST(FloatChars, CLibraryWritesTheDigitsOfToChars) {
    for (long double v : Values) {
        EXPECT_EQ(CText(v, std::chars_format::scientific, 17),
                  StdText(v, std::chars_format::scientific, 17));
        if (v < 10) {
            EXPECT_EQ(CText(v, std::chars_format::fixed, 17),
                      StdText(v, std::chars_format::fixed, 17));
        }
    }
}

TEST(FloatChars, CLibraryReadsAsFromChars) {
    const std::string texts[] = {"265e-1", "1",       "3333333333333333333333e-22",
                                 "0",      "-25e0",   "1e4932",
                                 "1e4933", "1e-4950", "1e-5000",
                                 "12.5",   "",        "+5",
                                 "0x10",   " 5",      "5x",
                                 "-"};
    for (const std::string& text : texts) {
        long double expected = -1, got = -1;
        const auto e = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto g = CLibraryFromChars(text.data(), text.data() + text.size(), got);
        EXPECT_EQ(g.ec, e.ec) << text;
        EXPECT_EQ(g.ptr - text.data(), e.ptr - text.data()) << text;
        EXPECT_EQ(got, expected) << text;
    }
}

} // namespace
