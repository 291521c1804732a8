/*
 * Reads a check request: SeparatorOf picks the decimal separator, ReadParameters parses the
 * parameter texts and load name with that separator, and RecordOf rebuilds the solved design from
 * its raw bytes. Every refusal lands in the shared errors object under its JSON key.
 */
#include "check_request.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace ampsupply::web {

// RecordOf fills the record with memcpy, which is only sound for a trivially copyable type; any
// other layout stops the build here.
static_assert(std::is_trivially_copyable_v<TSupplyDesign>,
              "the record crosses from the page's module as its bytes");

char SeparatorOf(const nlohmann::json& request) {
    const std::string separator = request.value("separator", std::string("."));
    // Any text that is not exactly one character, such as "" or ",,", falls back to '.'.
    return separator.size() == 1 ? separator[0] : '.';
}

CheckParameters ReadParameters(const nlohmann::json& request, char separator,
                               nlohmann::ordered_json& errors) {
    ParameterTexts given;
    const nlohmann::json texts = request.value("parameters", nlohmann::json::object());
    for (const CheckParameterRow& row : CheckParameterRows())
        if (const std::string key(row.json_key); texts.contains(key))
            given[static_cast<std::size_t>(row.parameter)] = texts.at(key).get<std::string>();
    ParsedParameters parsed = ParametersFromTexts(given, separator);
    for (const ParameterError& error : parsed.errors)
        errors[std::string(RowOf(error.parameter).json_key)] = error.text;
    // A request without "load" keeps the load kind ParametersFromTexts gave.
    if (request.contains("load")) {
        const ParsedLoadKind load = ParseLoadKind(request.at("load").get<std::string>());
        if (load.kind)
            parsed.parameters.load = *load.kind;
        else
            errors["load"] = load.error;
    }
    return parsed.parameters;
}

TSupplyDesign RecordOf(const unsigned char* bytes, int size) {
    TSupplyDesign design{};
    // A buffer of any other length, even one byte short, throws before anything is copied.
    if (size != static_cast<int>(sizeof design))
        throw std::invalid_argument("the record has " + std::to_string(size) + " bytes, not " +
                                    std::to_string(sizeof design));
    std::memcpy(&design, bytes, sizeof design);
    return design;
}

} // namespace ampsupply::web
