#include "fields.h"

namespace ampsupply {

std::optional<Field> FieldOfControl(std::string_view control) {
    for (const FieldInfo& info : Fields)
        if (info.control == control)
            return info.field;
    return std::nullopt;
}

std::optional<Field> FieldOfOption(std::string_view option) {
    for (const FieldInfo& info : Fields)
        if (info.option == option)
            return info.field;
    return std::nullopt;
}

std::string BilingualCaption(Field field) {
    const FieldInfo& info = InfoOf(field);
    return std::string(info.captionEn) + " / " + std::string(info.captionRu);
}

std::string RangeText(Field field) {
    const FieldInfo& info = InfoOf(field);
    std::string text = std::string(info.lowText) + ".." + std::string(info.highText);
    if (!info.unit.empty())
        text += " " + std::string(info.unit);
    return text;
}

FieldTexts InitialTexts() {
    FieldTexts texts;
    for (const FieldInfo& info : Fields)
        texts[IndexOf(info.field)] = info.initialText;
    return texts;
}

std::string_view PurposeText(int row) {
    return row >= 0 && row < PurposeRowCount ? PurposeRows[static_cast<std::size_t>(row)].text
                                             : std::string_view();
}

std::string_view SignalKindText(int row) {
    return row >= 0 && row < SignalKindRowCount ? SignalKindRows[static_cast<std::size_t>(row)].text
                                                : std::string_view();
}

} // namespace ampsupply
