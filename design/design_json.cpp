#include "design_json.h"

#include "check_values.h"
#include "parts/part_choices.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <vector>

namespace ampsupply {

namespace {

using Json = nlohmann::json;
// Keeps the keys in the order they are written.
using OrderedJson = nlohmann::ordered_json;

[[noreturn]] void Refuse(const std::string& message) {
    throw DesignError(message);
}

// "line 3, column 7" of the byte where the JSON parser stopped; it counts
// bytes from 1.
std::string Position(std::string_view bytes, std::size_t byte) {
    const std::size_t last = std::min(byte == 0 ? 0 : byte - 1, bytes.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < last; ++i)
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(last - lineStart + 1);
}

// A key that an object holds twice, by its path ("fields.pout").
struct DuplicateKey {
    std::string path;
};

// Follows the parser through the nested objects and arrays and throws
// DuplicateKey at the second appearance of a key in one object: the parser
// itself would keep the last value without a word.
class DuplicateKeyWatch {
public:
    bool operator()(int, Json::parse_event_t event, const Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            open_.push_back({event == Json::parse_event_t::object_start, ChildPath(), {}, {}});
            break;
        case Json::parse_event_t::key: {
            Container& object = open_.back();
            const auto& key = parsed.get_ref<const std::string&>();
            object.keyPath = object.path.empty() ? key : object.path + "." + key;
            if (!object.keys.insert(key).second)
                throw DuplicateKey{object.keyPath};
            break;
        }
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            open_.pop_back();
            break;
        case Json::parse_event_t::value:
            break;
        }
        return true;
    }

private:
    struct Container {
        bool object;
        std::string path;    // "" at the top
        std::string keyPath; // of the object's latest key
        std::set<std::string> keys;
    };

    std::string ChildPath() const {
        if (open_.empty())
            return "";
        const Container& parent = open_.back();
        return parent.object ? parent.keyPath : parent.path + "[]";
    }

    std::vector<Container> open_;
};

Json ParseJson(std::string_view bytes, const std::string& fileName) {
    try {
        return Json::parse(bytes, DuplicateKeyWatch());
    } catch (const DuplicateKey& duplicate) {
        Refuse(fileName + ": \"" + duplicate.path +
               "\" stands twice; a design file names each key once");
    } catch (const Json::parse_error& e) {
        Refuse(fileName + ": not a design file (JSON error at " + Position(bytes, e.byte) + ")");
    } catch (const Json::exception&) {
        // The one other failure of parsing: a number beyond the range of a double.
        Refuse(fileName + ": not a design file (a number out of range)");
    }
}

void ReadFormat(const Json& root, const std::string& fileName) {
    const auto format = root.find("format");
    if (format == root.end())
        Refuse(fileName + ": not a design file (no \"format\")");
    const bool whole = format->is_number_integer();
    if (whole && format->is_number_unsigned() && format->get<std::uint64_t>() > DesignFormat)
        Refuse(fileName + " was written by a newer AmpSupply (format " + format->dump() +
               "); this one reads format " + std::to_string(DesignFormat));
    if (!whole || format->get<std::int64_t>() < 1)
        Refuse(fileName + ": \"format\" must be a whole number from 1 up");
}

void ReadFields(const Json& root, DesignDocument& design, const std::string& fileName) {
    const auto fields = root.find("fields");
    if (fields == root.end())
        return;
    if (!fields->is_object())
        Refuse(fileName + ": \"fields\" must be an object");
    for (const FieldInfo& info : Fields) {
        const auto text = fields->find(std::string(info.option));
        if (text == fields->end())
            continue;
        const std::string key = "\"fields." + std::string(info.option) + "\"";
        if (!text->is_string())
            Refuse(fileName + ": " + key + " must be a text");
        const auto& value = text->get_ref<const std::string&>();
        if (!IsFieldText(value))
            Refuse(fileName + ": " + key + " must be a number text of " +
                   std::string(FieldTextRule));
        design.texts[IndexOf(info.field)] = value;
    }
}

// "\"wide\", \"subwoofer\" or null"
template <class Rows> std::string RowChoices(const Rows& rows) {
    std::string names;
    for (const auto& row : rows)
        names += "\"" + std::string(row.option) + "\", ";
    return names.substr(0, names.size() - 2) + " or null";
}

template <class Rows>
int ReadRow(const Json& root, const char* key, const Rows& rows, const std::string& fileName) {
    const auto value = root.find(key);
    if (value == root.end())
        return 0;
    if (value->is_null())
        return -1;
    if (value->is_string())
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (rows[row].option == value->get_ref<const std::string&>())
                return static_cast<int>(row);
    Refuse(fileName + ": \"" + key + "\" must be one of " + RowChoices(rows));
}

// An object of numbers and words by name ("check", "parts"), its form checked.
std::map<std::string, CheckValue> ReadValues(const Json& root, const char* name,
                                             const std::string& fileName) {
    std::map<std::string, CheckValue> values;
    const auto object = root.find(name);
    if (object == root.end())
        return values;
    const std::string quoted = std::string("\"") + name;
    if (!object->is_object())
        Refuse(fileName + ": " + quoted + "\" must be an object");
    for (const auto& [key, value] : object->items()) {
        if (!IsCheckName(key))
            Refuse(fileName + ": a key of " + quoted + "\" must have " +
                   std::string(CheckNameRule));
        if (value.is_number())
            values[key] = value.get<double>();
        else if (value.is_string() && IsCheckName(value.get_ref<const std::string&>()))
            values[key] = value.get<std::string>();
        else
            Refuse(fileName + ": " + quoted + "." + key + "\" must be a number or a word of " +
                   std::string(CheckNameRule));
    }
    return values;
}

void ReadCheck(const Json& root, DesignDocument& design, const std::string& fileName) {
    design.check = ReadValues(root, "check", fileName);
    // The known parameters within their ranges, before anything is taken.
    CheckParametersOf(design.check, fileName);
}

void ReadParts(const Json& root, DesignDocument& design, const std::string& fileName) {
    design.parts = ReadValues(root, "parts", fileName);
    // The known choices within their ranges, the bridge one of the table's.
    if (const std::string error = PartChoicesOf(design.parts).error; !error.empty())
        Refuse(fileName + ": " + error);
}

// The object of a map's values, or an error naming what cannot be kept.
OrderedJson ValuesJson(const std::map<std::string, CheckValue>& values, const char* what,
                       const std::string& fileName) {
    OrderedJson object = OrderedJson::object();
    // The map's keys are distinct: appended without the ordered object's
    // linear search for each, so that many keys cost linear time.
    auto& members = object.get_ref<OrderedJson::object_t&>();
    members.reserve(values.size());
    for (const auto& [key, value] : values) {
        const auto* number = std::get_if<double>(&value);
        const auto* word = std::get_if<std::string>(&value);
        if (!IsCheckName(key) || (number && !std::isfinite(*number)) ||
            (word && !IsCheckName(*word)))
            Refuse(fileName + ": " + what + " \"" + key + "\" cannot be kept");
        members.emplace_back(key, number ? OrderedJson(*number) : OrderedJson(*word));
    }
    return object;
}

template <class Rows>
OrderedJson RowJson(int row, const Rows& rows, const char* key, const std::string& fileName) {
    if (row == -1)
        return nullptr;
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        Refuse(fileName + ": there is no " + key + " row " + std::to_string(row));
    return std::string(rows[static_cast<std::size_t>(row)].option);
}

} // namespace

std::string DesignJson(const DesignDocument& design, const std::string& fileName) {
    OrderedJson file;
    file["format"] = DesignFormat;
    OrderedJson fields = OrderedJson::object();
    for (const FieldInfo& info : Fields) {
        const std::string& text = design.texts[IndexOf(info.field)];
        if (!IsFieldText(text))
            Refuse(fileName + ": the text of " + BilingualCaption(info.field) + " (" +
                   std::string(info.option) + ") cannot be kept: a design file keeps " +
                   std::string(FieldTextRule));
        fields[std::string(info.option)] = text;
    }
    file["fields"] = std::move(fields);
    file["purpose"] = RowJson(design.purposeRow, PurposeRows, "purpose", fileName);
    file["signal"] = RowJson(design.signalRow, SignalKindRows, "signal", fileName);
    if (!design.check.empty())
        file["check"] = ValuesJson(design.check, "the check's parameter", fileName);
    if (!design.parts.empty())
        file["parts"] = ValuesJson(design.parts, "the parts' choice", fileName);
    std::string bytes = file.dump(2) + "\n";
    // What the reader would refuse is not written: the check keeps every key
    // it was given, and a file with many a newer program's keys can grow
    // past the limit once indented.
    if (bytes.size() > MaxDesignFileBytes)
        Refuse(fileName + " cannot be saved: it would be " + std::to_string(bytes.size()) +
               " bytes, and a design file holds at most 1 MiB (" +
               std::to_string(MaxDesignFileBytes) + " bytes); it keeps " +
               std::to_string(design.check.size()) + " check parameters");
    return bytes;
}

DesignDocument ParseDesign(std::string_view bytes, const std::string& fileName) {
    if (bytes.size() > MaxDesignFileBytes)
        Refuse(fileName + " is larger than 1 MiB");
    const Json root = ParseJson(bytes, fileName);
    if (!root.is_object())
        Refuse(fileName + ": not a design file (no JSON object)");
    ReadFormat(root, fileName);
    DesignDocument design;
    ReadFields(root, design, fileName);
    design.purposeRow = ReadRow(root, "purpose", PurposeRows, fileName);
    design.signalRow = ReadRow(root, "signal", SignalKindRows, fileName);
    ReadCheck(root, design, fileName);
    ReadParts(root, design, fileName);
    return design;
}

} // namespace ampsupply
