#include "suggest.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace ampsupply::cli {

namespace {

std::string Lower(std::string_view text) {
    std::string s(text);
    // Iterator pairs, not std::ranges: Emscripten's library lacks the latter.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Edits (insert, delete, replace, swap of neighbours) from a to b.
std::size_t Distance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// "--Zlaod=4" and "-zload" both stand for the name "zlaod" / "zload".
std::string BareName(std::string_view word) {
    word.remove_prefix(std::min(word.find_first_not_of('-'), word.size()));
    return Lower(word.substr(0, word.find('=')));
}

} // namespace

std::vector<std::string> SuggestOptions(const std::vector<std::string>& unexpected,
                                        const std::vector<std::string>& known) {
    std::vector<std::string> found;
    for (const std::string& word : unexpected) {
        if (word.size() < 2 || word[0] != '-')
            continue;
        const std::string name = BareName(word);
        if (name.empty())
            continue;
        // Short names tolerate one slip, longer ones two.
        std::size_t best = name.size() <= 4 ? 1 : 2;
        std::string choice;
        for (const std::string& option : known) {
            const std::string candidate = BareName(option);
            const std::size_t d = Distance(name, candidate);
            if (d <= best && (choice.empty() || d < best)) {
                best = d;
                choice = option;
            }
        }
        if (!choice.empty() && std::find(found.begin(), found.end(), choice) == found.end())
            found.push_back(choice);
    }
    return found;
}

} // namespace ampsupply::cli
