#include "cp1251.h"

#include <cstddef>
#include <string_view>

namespace ampsupply {

namespace {

// The upper half of Windows-1251, bytes 0x80..0xFF, as Unicode code points;
// 0 where the code page has no character (0x98). The lower half is ASCII.
// Taken from the C library's iconv tables; a core test checks every code
// point of the Basic Multilingual Plane against iconv.
// clang-format off
constexpr char16_t UpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};
// clang-format on

// Length of the UTF-8 sequence that starts with lead (1 for a stray byte):
// what a character that cannot be written is skipped by.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// The code point of the well-formed UTF-8 sequence at text[i] and its length;
// length 0 for anything else: a stray or missing continuation byte, an
// overlong form, a surrogate, a value beyond U+10FFFF.
struct Decoded {
    char32_t code = 0;
    size_t length = 0;
};

Decoded Decode(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80)
        return {lead, 1};
    // Lead bytes C0, C1 and F5..FF only ever start overlong or too large forms.
    size_t length = 4;
    char32_t lowest = 0x10000;
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        lowest = 0x800;
    } else if (lead < 0xF0 || lead >= 0xF5) {
        return {};
    }
    char32_t code = lead & (0x7Fu >> length);
    if (text.size() - i < length)
        return {};
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0u) != 0x80u)
            return {};
        code = (code << 6) | (next & 0x3Fu);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, length};
}

// The Windows-1251 byte of a code point, or -1 when the code page lacks it.
int ByteOf(char32_t code) {
    if (code < 0x80)
        return static_cast<int>(code);
    for (int k = 0; k < 128; ++k)
        if (UpperHalf[k] == code)
            return 0x80 + k;
    return -1;
}

} // namespace

std::string Utf8ToCp1251(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size()); // never more bytes than the UTF-8 text
    size_t i = 0;
    while (i < utf8.size()) {
        const Decoded d = Decode(utf8, i);
        const int byte = d.length != 0 ? ByteOf(d.code) : -1;
        if (byte >= 0) {
            out.push_back(static_cast<char>(byte));
            i += d.length;
            continue;
        }
        // A character the code page lacks, or a broken sequence: one "?".
        const size_t skip = SequenceLength(static_cast<unsigned char>(utf8[i]));
        i += skip < utf8.size() - i ? skip : utf8.size() - i;
        out.push_back('?');
    }
    return out;
}

} // namespace ampsupply
