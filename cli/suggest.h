#pragma once

#include <string>
#include <vector>

namespace ampsupply::cli {

// The nearest known option for each word the parser did not expect that looks
// like a mistyped option ("--zlaod" -> "--zload"); empty when none is close.
std::vector<std::string> SuggestOptions(const std::vector<std::string>& unexpected,
                                        const std::vector<std::string>& known);

} // namespace ampsupply::cli
