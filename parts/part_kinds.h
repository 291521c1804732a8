#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The kinds of part a bill of materials lists, each described once: its
// key for the JSON and the files, its captions, and the designators a
// schematic gives it. The parts window, the page, the PDF and the command
// line list their rows in this order.
namespace ampsupply {

enum class PartKind : std::uint8_t { Transformer, Capacitors, Bridge, Fuse, SoftStart, Count };
inline constexpr std::size_t PartKindCount = static_cast<std::size_t>(PartKind::Count);

struct PartKindRow {
    PartKind kind;
    std::string_view key;        // "transformer"
    std::string_view caption_en; // "Mains transformer, toroidal"
    std::string_view caption_ru;
    std::string_view designator; // "T1"
};

// clang-format off
inline constexpr std::array<PartKindRow, PartKindCount> PartKindRows{{
    {PartKind::Transformer, "transformer", "Mains transformer, toroidal",
     "Сетевой трансформатор, тороидальный", "T1"},
    {PartKind::Capacitors, "capacitor", "Filter capacitors, snap-in",
     "Конденсаторы фильтра, snap-in", "C1, C2"},
    {PartKind::Bridge, "bridge", "Bridge rectifier", "Диодный мост", "VD1"},
    {PartKind::Fuse, "fuse", "Mains fuse, slow-blow (T), 5 x 20 mm",
     "Сетевой предохранитель, инерционный (T), 5 x 20 мм", "F1"},
    {PartKind::SoftStart, "soft_start", "Soft-start resistor, bypassed by a relay",
     "Резистор плавного пуска, шунтируемый реле", "R1"},
}};
// clang-format on

constexpr const PartKindRow& RowOf(PartKind kind) {
    return PartKindRows[static_cast<std::size_t>(kind)];
}

} // namespace ampsupply
