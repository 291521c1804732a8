#pragma once

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <version>

// Floating-point numbers to and from decimal text. Where the standard library
// has the floating-point forms of <charconv> these are exactly std::to_chars
// and std::from_chars. Where it lacks them (Emscripten's libc++, for the web
// edition) the C library's printf and strtod stand in: both are correctly
// rounded there as in glibc, so they give the same digits for the same value.
// The core tests compare the two forms natively.
namespace ampsupply {

namespace float_chars {

inline std::to_chars_result Written(char* first, char* last, int length) {
    if (length < 0 || length >= last - first)
        return {last, std::errc::value_too_large};
    return {first + length, std::errc()};
}

inline std::to_chars_result Copied(char* first, char* last, const std::string& text) {
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first)
        return {last, std::errc::value_too_large};
    return {std::copy(text.begin(), text.end(), first), std::errc()};
}

inline long double Parsed(const char* text, char** end, long double) {
    return std::strtold(text, end);
}

inline double Parsed(const char* text, char** end, double) {
    return std::strtod(text, end);
}

// The digits of a printf "%e" text plus one in the last place: "9.99e+03"
// gives "1.00e+04".
inline std::string NextUp(const std::string& text) {
    std::string next = text;
    size_t i = next.find('e');
    while (i-- > 0) {
        if (next[i] == '.')
            continue;
        if (next[i] != '9') {
            ++next[i];
            return next;
        }
        next[i] = '0';
    }
    // All nines: one more digit before the point and one more in the exponent.
    const size_t e = next.find('e');
    return "1" + next.substr(1, e - 1) + "e" + std::to_string(std::atoi(next.c_str() + e + 1) + 1);
}

// The shortest digits that read back as magnitude (positive, finite), and
// the power of ten of the first: magnitude ~ d1.d2d3... * 10^exponent. Each
// precision's correctly rounded digits are the nearest of their length; a
// power of two has the numbers that read back as it closer below it than
// above, so there the next digits up may read back where the nearest do not.
inline void ShortestDigits(double magnitude, std::string& digits, int& exponent) {
    char buffer[40];
    std::string text;
    for (int precision = 0;; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
        text = buffer;
        if (precision == 16 || std::strtod(buffer, nullptr) == magnitude)
            break;
        int binaryExponent = 0;
        if (std::frexp(magnitude, &binaryExponent) == 0.5) {
            const std::string up = NextUp(text);
            if (std::strtod(up.c_str(), nullptr) == magnitude) {
                text = up;
                break;
            }
        }
    }
    const size_t e = text.find('e');
    digits.clear();
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            digits.push_back(text[i]);
    exponent = std::atoi(text.c_str() + e + 1);
}

// A whole number is written with all its digits: exact, and never longer
// than the shortest digits followed by zeros (1e23 is 99999999999999991611392).
inline std::string Fixed(double magnitude, const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0)
        return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    if (count <= exponent + 1) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
        return buffer;
    }
    return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<size_t>(exponent + 1));
}

inline std::string Scientific(const std::string& digits, int exponent) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1)
        text += "." + digits.substr(1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    text += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10)
        text += "0";
    return text + std::to_string(magnitude);
}

} // namespace float_chars

// The C library's forms of long double with a precision, fixed or
// scientific, the two the program writes. The C locale's decimal point is
// "." (the program never sets a locale).
inline std::to_chars_result CLibraryToChars(char* first, char* last, long double value,
                                            std::chars_format format, int precision) {
    const char* pattern = format == std::chars_format::scientific ? "%.*Le" : "%.*Lf";
    const auto room = static_cast<std::size_t>(last - first);
    return float_chars::Written(first, last, std::snprintf(first, room, pattern, precision, value));
}

// The shortest text of a double that reads back as the same value, in the
// form std::to_chars gives it: plain (no format given) takes fixed notation
// for a one-digit value of 1e-3 up to 1e4 and otherwise when the last digit
// stands between 10^-(digits + 3) and 10^5; general takes it, as printf's %g
// does, for a first digit from 10^-4 up to below 10^6.
inline std::to_chars_result CLibraryShortestToChars(char* first, char* last, double value,
                                                    std::chars_format format, bool plain) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value) || std::isinf(value))
        return float_chars::Copied(first, last, sign + (std::isnan(value) ? "nan" : "inf"));
    std::string digits;
    int exponent = 0;
    float_chars::ShortestDigits(std::fabs(value), digits, exponent);
    const int count = static_cast<int>(digits.size());
    const int lastDigit = exponent - (count - 1);
    bool fixed = format == std::chars_format::fixed;
    if (plain)
        fixed = count == 1 ? lastDigit >= -3 && lastDigit <= 4
                           : lastDigit >= -(count + 3) && lastDigit <= 5;
    else if (format == std::chars_format::general)
        fixed = exponent >= -4 && exponent < 6;
    return float_chars::Copied(first, last,
                               sign + (fixed
                                           ? float_chars::Fixed(std::fabs(value), digits, exponent)
                                           : float_chars::Scientific(digits, exponent)));
}

inline std::to_chars_result CLibraryToChars(char* first, char* last, double value) {
    return CLibraryShortestToChars(first, last, value, std::chars_format::general, true);
}

inline std::to_chars_result CLibraryToChars(char* first, char* last, double value,
                                            std::chars_format format) {
    return CLibraryShortestToChars(first, last, value, format, false);
}

// The general form of std::from_chars: an optional "-", digits with an
// optional ".", an optional exponent; no blanks or "+"; no "inf" or "nan",
// which the program never reads. A value beyond the range, too large or too
// small, is result_out_of_range and leaves value unchanged; as the native
// library has it, a double below the normal range that is not zero is read.
template <class Real>
std::from_chars_result CLibraryFromChars(const char* first, const char* last, Real& value) {
    const char* start = first != last && *first == '-' ? first + 1 : first;
    if (start == last || !(*start == '.' || (*start >= '0' && *start <= '9')))
        return {first, std::errc::invalid_argument};
    // "0x1A" is the number 0 followed by other text, not hexadecimal.
    if (last - start >= 2 && start[0] == '0' && (start[1] == 'x' || start[1] == 'X'))
        last = start + 1;
    const std::string text(first, last); // strtod needs the terminating zero
    char* end = nullptr;
    errno = 0;
    const Real parsed = float_chars::Parsed(text.c_str(), &end, Real());
    if (end == text.c_str())
        return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    const bool subnormalDouble =
        sizeof(Real) == sizeof(double) && parsed != 0 && std::isfinite(static_cast<double>(parsed));
    if (errno == ERANGE && !subnormalDouble)
        return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

inline std::to_chars_result LongDoubleToChars(char* first, char* last, long double value,
                                              std::chars_format format, int precision) {
#ifdef __cpp_lib_to_chars
    return std::to_chars(first, last, value, format, precision);
#else
    return CLibraryToChars(first, last, value, format, precision);
#endif
}

inline std::from_chars_result LongDoubleFromChars(const char* first, const char* last,
                                                  long double& value) {
#ifdef __cpp_lib_to_chars
    return std::from_chars(first, last, value);
#else
    return CLibraryFromChars(first, last, value);
#endif
}

// The shortest text that reads back as value (general: fixed or scientific).
inline std::to_chars_result DoubleToChars(char* first, char* last, double value) {
#ifdef __cpp_lib_to_chars
    return std::to_chars(first, last, value);
#else
    return CLibraryToChars(first, last, value);
#endif
}

// The shortest text in the given form that reads back as value.
inline std::to_chars_result DoubleToChars(char* first, char* last, double value,
                                          std::chars_format format) {
#ifdef __cpp_lib_to_chars
    return std::to_chars(first, last, value, format);
#else
    return CLibraryToChars(first, last, value, format);
#endif
}

// value with precision digits after the point (fixed) or in the mantissa
// (scientific). A double is exact as a long double, so the C library's long
// double form gives the same digits.
inline std::to_chars_result DoubleToChars(char* first, char* last, double value,
                                          std::chars_format format, int precision) {
#ifdef __cpp_lib_to_chars
    return std::to_chars(first, last, value, format, precision);
#else
    return CLibraryToChars(first, last, static_cast<long double>(value), format, precision);
#endif
}

inline std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
#ifdef __cpp_lib_to_chars
    return std::from_chars(first, last, value);
#else
    return CLibraryFromChars(first, last, value);
#endif
}

} // namespace ampsupply
