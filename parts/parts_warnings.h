#pragma once

#include "part_kinds.h"
#include "sim/warnings.h"

#include <optional>
#include <string_view>
#include <vector>

// What a builder must hear about the parts: the check's warnings held
// against the parts' own ratings, and each pick's rule that the parts do
// not meet (a replaced part, or a need beyond the table's last row). The
// warnings are CheckWarnings, in the check's form (code, texts, figure,
// limit), so that the figure rows mark the figures that raised them.
namespace ampsupply {

struct PartsOutcome;

// One row per code, in the order the warnings are listed: the part it
// speaks of (none: the design as a whole).
struct PartWarningRow {
    std::string_view code;
    std::optional<PartKind> part;
};

// clang-format off
inline constexpr PartWarningRow PartWarningRows[] = {
    {"transformer_rating", PartKind::Transformer}, // rated VA below the design's Ptrans
    {"thermal_va", PartKind::Transformer},         // the check's thermal VA above the rating
    {"capacitance", PartKind::Capacitors},         // the cans of a rail below CfReal
    {"cap_voltage", PartKind::Capacitors},         // rated voltage below kCapacitorVoltageMargin x the high-mains voltage
    {"cap_ripple", PartKind::Capacitors},          // their rated ripple below the check's RMS current
    {"bridge_current", PartKind::Bridge},          // IF(AV) below its need
    {"bridge_voltage", PartKind::Bridge},          // VRRM below its need
    {"surge_peak", PartKind::Bridge},              // IFSM below kBridgeSurgeMargin x the switch-on peak
    {"fuse_rating", PartKind::Fuse},               // below kFuseMargin x the primary RMS current
    {"fuse_inrush", PartKind::Fuse},               // its switch-on share of melting I2t below the switch-on's I2t
    {"soft_start", PartKind::SoftStart},           // none, where the transformer's size asks for one
    {"sine_clipping", std::nullopt},               // the check's: the sag clips the sine at PoutSine
};
// clang-format on

// The part a warning code speaks of; nullopt for the design as a whole or a
// code of no row.
std::optional<PartKind> PartOfWarning(std::string_view code);

// The warnings of parts whose check has run (outcome.check completed), in
// the order of PartWarningRows.
std::vector<CheckWarning> PartsWarnings(const PartsOutcome& outcome);

} // namespace ampsupply
