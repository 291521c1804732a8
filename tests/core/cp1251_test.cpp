// The Windows-1251 conversion runs on its own table, in the native program
// as in the web edition. iconv is the reference: every code point of the
// Basic Multilingual Plane and the usual broken sequences must come out
// byte for byte as iconv converts them.

#include "report/cp1251.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <iconv.h>
#include <string>

namespace {

using ampsupply::Utf8ToCp1251;

// The conversion through iconv, with the same "?" for what it refuses.
std::string ThroughIconv(const std::string& utf8) {
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
            break;
        const auto lead = static_cast<unsigned char>(*in);
        const size_t length = lead >= 0xF0 && lead < 0xF8 ? 4
                              : lead >= 0xE0              ? (lead < 0xF0 ? 3 : 1)
                              : lead >= 0xC0              ? 2
                                                          : 1;
        const size_t skip = std::min(inLeft, length);
        in += skip;
        inLeft -= skip;
        *dst++ = '?';
        --outLeft;
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// The UTF-8 form of a code point, surrogates included (which makes them
// ill-formed, as they should be).
std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

TEST(Cp1251, EveryBmpCodePointAsIconv) {
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        // Between letters, so that a wrong length shows in the neighbours.
        const std::string text = "a" + Utf8(c) + "b";
        ASSERT_EQ(Utf8ToCp1251(text), ThroughIconv(text))
            << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

TEST(Cp1251, EverySingleByteAsIconv) {
    for (int b = 0; b < 256; ++b) {
        const std::string text = std::string("a") + static_cast<char>(b) + "b";
        ASSERT_EQ(Utf8ToCp1251(text), ThroughIconv(text)) << "byte " << b;
    }
}

TEST(Cp1251, BrokenSequencesAsIconv) {
    const std::string cases[] = {
        "\xD0",              // cut short at the end
        "\xD0z",             // a letter instead of the continuation
        "\xE2\x80",          // three-byte form cut short
        "\xE2\x80z\xD0\x96", // then a good letter
        "\xC0\xAF",          // overlong "/"
        "\xE0\x80\xAF",      // overlong, three bytes
        "\xF0\x82\x82\xAC",  // overlong, four bytes
        "\xF0\x9F\x98\x80",  // a character beyond the plane
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
        "\xF5\x80\x80\x80",  // lead byte that never starts a character
        "\x80\x80",          // stray continuations
        "\xFE\xFF",          // bytes that never occur
        "\xF0\x9F\x98",      // four-byte form cut short
    };
    for (const std::string& broken : cases) {
        const std::string text = "x" + broken + "y";
        EXPECT_EQ(Utf8ToCp1251(text), ThroughIconv(text)) << testing::PrintToString(broken);
    }
}

} // namespace
