// Fuzz target of the design file reader. The input is a file's bytes.
//
// Properties:
// - reading ends in a design or in DesignError; anything else traps;
// - a design that was read holds only field texts that the rule of a design
//   file allows (IsFieldText), list rows of the lists or none, and check
//   entries of names and words that are data only;
// - writing it and reading that again gives the same design, and writing
//   that gives the same bytes (save, open, save is a fixed point).

#include "design/design_json.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace ampsupply;

namespace {

using fuzz::Require;

void RequireData(const DesignDocument& design) {
    for (const std::string& text : design.texts)
        Require(IsFieldText(text), "a field text the rule refuses was read", text);
    Require(design.purposeRow >= -1 && design.purposeRow < PurposeRowCount, "purpose row");
    Require(design.signalRow >= -1 && design.signalRow < SignalKindRowCount, "signal row");
    for (const auto& [key, value] : design.check) {
        Require(IsCheckName(key), "check key", key);
        if (const auto* word = std::get_if<std::string>(&value))
            Require(IsCheckName(*word), "check word", *word);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DesignDocument design;
    try {
        design = ParseDesign(bytes, "fuzz.ampsupply");
    } catch (const DesignError&) {
        return 0;
    }
    RequireData(design);
    const std::string saved = DesignJson(design, "fuzz.ampsupply");
    const DesignDocument opened = ParseDesign(saved, "fuzz.ampsupply");
    Require(opened == design, "the saved design reads back different", saved);
    Require(DesignJson(opened, "fuzz.ampsupply") == saved, "saving again gives other bytes", saved);
    return 0;
}
