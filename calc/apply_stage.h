#pragma once

#include "outcome.h"
#include "supply_design.h"

#include <string>

// Apply: checks the amplifier description, stores it with its coefficients,
// and recommends a source voltage and a minimal filter capacitance.
//
// Field checks, in this order (stored first, then tested, both ends included):
//   Edit2 Pout 5..500 W, Edit3 Channels 1..7 (integer parse), Edit1 Zload 2..32 Ohm,
//   Edit5 I0 = mA/1000 in 0.001..10 A, Edit4 dUmin 1..12 V, Edit6 Ip = mA/1000 in 0..1 A.
// Then, at extended precision, each stored as double:
//   UsourceRef      = (sqrt(2 * Pout * Zload) + dUmin) / 0.7
//   HalfPeakCurrent = sqrt(Pout / (2 * Zload))
//   CfRef = root8(Pout) * 4800 * (HalfPeakCurrent + I0 + Ip) * PurposeCapCoef
//           * SubCinemaCoef * Channels / (root4(PeakFactorRatio) * root8(UsourceRef))
struct ApplyFields {
    std::string Edit2; // Pout, W
    std::string Edit3; // channels
    std::string Edit1; // Zload, Ohm
    std::string Edit5; // I0, mA
    std::string Edit4; // dUmin, V
    std::string Edit6; // Ip, mA
    int ComboBox1 = 0; // purpose row, -1 when none is selected
    int ComboBox2 = 0; // signal-kind row, -1 when none is selected
};

struct ApplyOutcome {
    StageStatus status = StageStatus::Incomplete;
    FieldClamp clamp; // when Rejected
    // When Accepted: the texts for Label1, Edit9 and Label10, in this order.
    std::string Label1;
    std::string Edit9;
    std::string Label10;
};

// Raises EConvertError or an arithmetic error; the record keeps what was
// stored before the failing step.
ApplyOutcome Apply(const ApplyFields& fields, TSupplyDesign& design);

// Row texts of the two lists, in Windows-1251 terms given here as UTF-8.
inline constexpr int PurposeRowCount = 2;
inline constexpr int SignalKindRowCount = 8;
extern const char* const PurposeRows[PurposeRowCount];
extern const char* const SignalKindRows[SignalKindRowCount];
// Peak-factor ratio of each signal-kind row (fixed; not read from the caption).
extern const double PeakFactorRatios[SignalKindRowCount];
