#pragma once

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <version>

// Long double to and from decimal text. Where the standard library has the
// floating-point forms of <charconv> these are exactly std::to_chars and
// std::from_chars. Where it lacks them (Emscripten's libc++, for the web
// edition) the C library's printf and strtold stand in: both are correctly
// rounded there as in glibc, so they give the same digits for the same value.
namespace ampsupply {

// The C library's forms, for fixed and scientific with a precision, the two
// the program writes. The C locale's decimal point is "." (the program never
// sets a locale).
inline std::to_chars_result CLibraryToChars(char* first, char* last, long double value,
                                            std::chars_format format, int precision) {
    const char* pattern = format == std::chars_format::scientific ? "%.*Le" : "%.*Lf";
    const auto room = static_cast<std::size_t>(last - first);
    const int length = std::snprintf(first, room, pattern, precision, value);
    if (length < 0 || static_cast<std::size_t>(length) >= room)
        return {last, std::errc::value_too_large};
    return {first + length, std::errc()};
}

// The general form of std::from_chars: an optional "-", digits with an
// optional ".", an optional exponent; no blanks or "+"; no "inf" or "nan",
// which the program never reads. A value
// beyond the range, too large or too small, is result_out_of_range and leaves
// value unchanged.
inline std::from_chars_result CLibraryFromChars(const char* first, const char* last,
                                                long double& value) {
    const char* start = first != last && *first == '-' ? first + 1 : first;
    if (start == last || !(*start == '.' || (*start >= '0' && *start <= '9')))
        return {first, std::errc::invalid_argument};
    // "0x1A" is the number 0 followed by other text, not hexadecimal.
    if (last - start >= 2 && start[0] == '0' && (start[1] == 'x' || start[1] == 'X'))
        last = start + 1;
    const std::string text(first, last); // strtold needs the terminating zero
    char* end = nullptr;
    errno = 0;
    const long double parsed = std::strtold(text.c_str(), &end);
    if (end == text.c_str())
        return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE)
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

} // namespace ampsupply
