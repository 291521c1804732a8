#include "report_number.h"

#include "calc/float_chars.h"
#include "calc/number_text.h"

#include <charconv>
#include <cmath>

namespace ampsupply {

namespace {

std::string PadLeft(std::string text, int width) {
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

} // namespace

std::string ReportNumber(long double value, int width, int decimals) {
    const bool negative = std::signbit(value);
    const long double magnitude = std::fabs(value);

    // The magnitude's decimal digits, correctly rounded: below 10 the units
    // digit and 17 decimals, otherwise 18 significant digits.
    char buffer[128];
    std::string digits;
    size_t integerDigits = 0;
    if (magnitude < 10) {
        const auto r = ampsupply::LongDoubleToChars(buffer, buffer + sizeof buffer, magnitude,
                                                    std::chars_format::fixed, 17);
        const std::string_view text(buffer, static_cast<size_t>(r.ptr - buffer));
        integerDigits = text.find('.');
        digits.assign(text.substr(0, integerDigits));
        digits.append(text.substr(integerDigits + 1));
    } else {
        const auto r = ampsupply::LongDoubleToChars(buffer, buffer + sizeof buffer, magnitude,
                                                    std::chars_format::scientific, 17);
        const std::string_view text(buffer, static_cast<size_t>(r.ptr - buffer));
        const size_t e = text.find('e');
        int exponent = 0;
        std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                        exponent);
        for (size_t i = 0; i < e; ++i)
            if (text[i] != '.')
                digits.push_back(text[i]);
        integerDigits = static_cast<size_t>(exponent) + 1;
    }

    // Keep the integer digits and the decimals (digits beyond the 18 are
    // zeros); a next digit of 5 or more rounds up, halves away from zero.
    const size_t keep = integerDigits + static_cast<size_t>(decimals);
    if (digits.size() < keep + 1)
        digits.append(keep + 1 - digits.size(), '0');
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        size_t k = keep;
        while (k > 0 && digits[k - 1] == '9')
            digits[--k] = '0';
        if (k == 0) {
            digits.insert(0, 1, '1');
            ++integerDigits;
        } else {
            ++digits[k - 1];
        }
    }

    std::string text = negative ? "-" : "";
    text.append(digits, 0, integerDigits);
    if (decimals > 0) {
        text.push_back('.');
        text.append(digits, integerDigits, std::string::npos);
    }
    return PadLeft(std::move(text), width);
}

std::string ReportInteger(int64_t value, int width) {
    return PadLeft(IntToStr(value), width);
}

} // namespace ampsupply
