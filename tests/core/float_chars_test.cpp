// The C library's conversions stand in for <charconv> in the web edition.
// Natively both exist, so they are compared here digit for digit.

#include "calc/float_chars.h"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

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

// A double with a precision goes through the long double form: a double is
// exact there, so the digits, ties included, are those of the double.
TEST(FloatChars, DoubleWithPrecisionAsLongDouble) {
    for (double v : {0.125, 0.375, 2.675, -0.005, 1e20, 32.355, 1.0 / 3}) {
        char buffer[400];
        const auto r =
            std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
        EXPECT_EQ(CText(v, std::chars_format::fixed, 2), std::string(buffer, r.ptr)) << v;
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

// Without a format: the plain shortest form.
std::string StdShortest(double value, std::optional<std::chars_format> format) {
    char buffer[400];
    const auto r = format ? std::to_chars(buffer, buffer + sizeof buffer, value, *format)
                          : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::string CShortest(double value, std::optional<std::chars_format> format) {
    char buffer[400];
    const auto r = format ? CLibraryToChars(buffer, buffer + sizeof buffer, value, *format)
                          : CLibraryToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buffer, r.ptr);
}

// Powers of two, where the values that read back lie unevenly around the
// number; random bit patterns; and a few by hand.
std::vector<double> Doubles() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  0.1,
                                  1e22,
                                  1e23,
                                  5e-324,
                                  DBL_MAX,
                                  DBL_MIN,
                                  123456.789,
                                  -2.5,
                                  1e-5,
                                  9007199254740993.0,
                                  0.3};
    for (int e = -1074; e <= 1023; ++e)
        values.push_back(std::ldexp(1.0, e));
    std::mt19937_64 random(20240611);
    while (values.size() < 12000) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            values.push_back(value);
    }
    return values;
}

TEST(FloatChars, CLibraryWritesTheShortestDigitsOfToChars) {
    const std::optional<std::chars_format> formats[] = {std::nullopt, std::chars_format::general,
                                                        std::chars_format::scientific,
                                                        std::chars_format::fixed};
    for (double v : Doubles())
        for (const auto& format : formats)
            ASSERT_EQ(CShortest(v, format), StdShortest(v, format))
                << std::bit_cast<std::uint64_t>(v) << " format " << (format ? int(*format) : 0);
}

TEST(FloatChars, CLibraryReadsDoublesAsFromChars) {
    const std::string texts[] = {"1.5e-05 V", "0.1", "-2", "1e309", "1e-400", "4.9e-324",
                                 "abc",       "",    ".5", "5.",    "0x1p3",  "-"};
    for (const std::string& text : texts) {
        double expected = -1, got = -1;
        const auto e = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto g = CLibraryFromChars(text.data(), text.data() + text.size(), got);
        EXPECT_EQ(g.ec, e.ec) << text;
        EXPECT_EQ(g.ptr - text.data(), e.ptr - text.data()) << text;
        EXPECT_EQ(got, expected) << text;
    }
}

} // namespace
