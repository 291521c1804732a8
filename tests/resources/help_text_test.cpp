// The help text shipped with the program: 88 hard lines of Russian text in
// UTF-8 (the program adds the article address as line 89), laid out on fixed
// line numbers, stating the same input ranges as the checks of Apply and
// Calculate, and convertible to Windows-1251, in which it is saved.

#include <gtest/gtest.h>

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kLineCount = 88;
constexpr std::size_t kMaxLineChars = 116;

std::string ReadHelpText() {
    std::ifstream in(HELP_TEXT_PATH, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot open " << HELP_TEXT_PATH;
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines without their LF; text after the last LF, if any, is a line of its own.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Number of characters of UTF-8 text: every byte that is not a continuation byte.
std::size_t CodePoints(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char byte : utf8) {
        if ((byte & 0xC0U) != 0x80U) {
            ++count;
        }
    }
    return count;
}

std::size_t Occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

class HelpText : public ::testing::Test {
protected:
    void SetUp() override {
        text_ = ReadHelpText();
        lines_ = SplitLines(text_);
        ASSERT_EQ(lines_.size(), kLineCount);
    }

    // Line by its number as the help window counts them, from 1.
    const std::string& Line(std::size_t number) const { return lines_.at(number - 1); }

    std::string text_;
    std::vector<std::string> lines_;
};

TEST_F(HelpText, EveryLineEndsWithLineFeedAndFitsTheWidth) {
    ASSERT_FALSE(text_.empty());
    EXPECT_EQ(text_.back(), '\n') << "the last line must end with LF too";
    EXPECT_EQ(text_.find('\r'), std::string::npos) << "lines end with LF only";
    EXPECT_EQ(Occurrences(text_, "\n"), kLineCount);
    for (std::size_t number = 1; number <= kLineCount; ++number) {
        EXPECT_LE(CodePoints(Line(number)), kMaxLineChars) << "line " << number;
    }
}

// Paragraphs stand on these lines; every other line is empty.
TEST_F(HelpText, ParagraphsStandOnTheirLines) {
    struct Block {
        std::size_t first;
        std::size_t last;
    };
    const std::vector<Block> blocks = {
        {1, 3},   {5, 9},   {11, 14}, {16, 18}, {21, 21}, {23, 23}, {25, 29}, {31, 31}, {33, 33},
        {35, 35}, {37, 38}, {40, 41}, {43, 44}, {46, 48}, {50, 51}, {54, 56}, {58, 59}, {61, 61},
        {63, 70}, {72, 73}, {75, 75}, {77, 78}, {80, 81}, {83, 84}, {88, 88},
    };
    std::vector<bool> filled(kLineCount + 1, false);
    for (const Block& block : blocks) {
        for (std::size_t number = block.first; number <= block.last; ++number) {
            filled[number] = true;
        }
    }
    for (std::size_t number = 1; number <= kLineCount; ++number) {
        if (filled[number]) {
            EXPECT_FALSE(Line(number).empty()) << "line " << number << " should hold text";
            EXPECT_NE(Line(number).front(), ' ') << "line " << number << " starts with a blank";
        } else {
            EXPECT_TRUE(Line(number).empty()) << "line " << number << " should be empty";
        }
    }
}

TEST_F(HelpText, SectionHeadings) {
    EXPECT_EQ(Line(21), "Исходные данные для расчета.");
    EXPECT_EQ(Line(75), "Результаты расчета.");
}

// The ranges agree with the checks of the two stages; each is stated once,
// in the paragraph of its input.
TEST_F(HelpText, StatesEachRangeOnceInItsParagraph) {
    struct Stated {
        const char* piece;
        std::size_t first;
        std::size_t last;
    };
    const Stated cases[] = {
        {"5…500 Вт", 25, 29},          // output power
        {"1…7", 31, 31},               // channels
        {"2…32 Ом", 33, 33},           // load impedance
        {"1мА…10А", 35, 35},           // quiescent current
        {"1…12 вольт", 37, 38},        // residual voltage
        {"0…1 А", 40, 41},             // preamplifier current
        {"6…120 В", 63, 70},           // no-load source voltage
        {"1000...100 000", 72, 73},    // filter capacitance, uF
        {"Apply / Применить", 54, 56}, // the button of the first stage
        {"TDA7294", 63, 70},           // the example of a chip amplifier
    };
    for (const Stated& c : cases) {
        EXPECT_EQ(Occurrences(text_, c.piece), 1U) << c.piece;
        bool found = false;
        for (std::size_t number = c.first; number <= c.last; ++number) {
            found = found || Line(number).find(c.piece) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.piece << " not within lines " << c.first << "-" << c.last;
    }
}

// The window saves the text in Windows-1251, one byte per character.
TEST_F(HelpText, ConvertsToWindows1251) {
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "iconv lacks CP1251";

    std::string in = text_;
    std::string out(in.size(), '\0');
    char* in_ptr = in.data();
    std::size_t in_left = in.size();
    char* out_ptr = out.data();
    std::size_t out_left = out.size();
    errno = 0;
    const std::size_t result = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    const int error = errno;
    iconv_close(cd);

    ASSERT_NE(result, static_cast<std::size_t>(-1))
        << "not convertible at byte " << (in.size() - in_left) << ", errno " << error;
    EXPECT_EQ(in_left, 0U);
    EXPECT_EQ(result, 0U) << "characters replaced in conversion";
    EXPECT_EQ(out.size() - out_left, CodePoints(text_));
}

} // namespace
