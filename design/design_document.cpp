#include "design_document.h"

#include <algorithm>

namespace ampsupply {

bool IsFieldText(std::string_view text) {
    return text.size() <= MaxFieldTextLength && std::all_of(text.begin(), text.end(), [](char c) {
               return c != '\0' && FieldTextCharacters.find(c) != std::string_view::npos;
           });
}

bool IsCheckName(std::string_view name) {
    return !name.empty() && name.size() <= MaxCheckNameLength &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
           });
}

} // namespace ampsupply
