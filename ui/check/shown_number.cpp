#include "shown_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>

QString ShownNumber(double value, char separator) {
    if (!std::isfinite(value))
        return QStringLiteral("?");
    const int magnitude =
        value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(2 - magnitude, 0, 6);
    // What rounds to zero shows as zero, without a sign or decimals.
    if (std::round(std::fabs(value) * std::pow(10.0, decimals)) == 0)
        return QStringLiteral("0");
    char text[400]; // room for any double in fixed notation
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return QString::fromLatin1(text, end - text).replace(u'.', QChar::fromLatin1(separator));
}
