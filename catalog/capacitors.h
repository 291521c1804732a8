#pragma once

#include "eseries.h"
#include "source.h"

#include <array>
#include <optional>

// Aluminium electrolytic filter capacitors: the voltage classes, the values
// (the E6 series of eseries.h, in uF), the largest value per class in one
// snap-in can and its rated ripple current, and the tolerance.
namespace ampsupply {

// Rated DC voltages of the classes between 16 and 200 V, rising. The 200 V
// class serves the highest source voltages the calculator accepts (120 V).
inline constexpr std::array<double, 9> kCapacitorVoltageClasses_V = {16, 25, 35,  40, 50,
                                                                     63, 80, 100, 200};
inline constexpr Source kCapacitorVoltageClassesSource = {
    "KEMET", "ALC10 (snap-in, +85 C)",
    "KEMET A4020_ALC10 8/14/2016, Part Number System: rated voltage codes 035, 040, 063, 100, 200 "
    "(the 16, 25, 50 and 80 V classes are the usual ones of other snap-in ranges: typical)",
    "https://dtsheet.com/model/4096666", SourceBasis::MakersSheet};

// Capacitance tolerance at 100 Hz / 20 C, +/- %.
inline constexpr double kCapacitorTolerance_pct = 20;
inline constexpr Source kCapacitorToleranceSource = {
    "KEMET", "ALC10 (snap-in, +85 C)",
    "KEMET A4020_ALC10 8/14/2016, Performance Characteristics: Capacitance Tolerance +/-20% at "
    "100 Hz / +20 C; capacitance range 56 - 82,000 uF, 35 - 550 VDC",
    "https://dtsheet.com/model/4096666", SourceBasis::MakersSheet};

// One snap-in can per class: the largest E6 value that fits the reference
// case, and the ripple current it is rated for at 100 Hz and +85 C.
struct SnapInCan {
    double rated_V;
    double capacitance_uF;
    double ripple_100Hz_85C_A;
    double diameter_mm;
    double length_mm;
};

// Typical of general-purpose +85 C snap-in ranges in a 35 x 50 mm can: the
// series' own table (values, ripple per value and class) could not be read
// in this work; replace these rows with a datasheet's when one is.
inline constexpr std::array<SnapInCan, kCapacitorVoltageClasses_V.size()> kSnapInCans = {{
    {16, 47000, 4.0, 35, 50},
    {25, 33000, 4.0, 35, 50},
    {35, 22000, 4.0, 35, 50},
    {40, 15000, 4.0, 35, 50},
    {50, 10000, 4.0, 35, 50},
    {63, 10000, 4.0, 35, 50},
    {80, 6800, 4.0, 35, 50},
    {100, 4700, 4.0, 35, 50},
    {200, 1500, 3.0, 35, 50},
}};
inline constexpr Source kSnapInCansSource = {"typical +85 C snap-in ranges", "35 x 50 mm can", "",
                                             "", SourceBasis::Typical};

// The largest E6 value of each class in the largest cans of the same
// ranges (snap-in ranges reach 40 x 100 mm and beyond): typical, as above.
// A filter needing more per rail takes several cans in parallel.
struct SnapInLargest {
    double rated_V;
    double capacitance_uF;
    double diameter_mm;
    double length_mm;
};
inline constexpr std::array<SnapInLargest, kCapacitorVoltageClasses_V.size()> kSnapInLargest = {{
    {16, 150000, 40, 100},
    {25, 100000, 40, 100},
    {35, 68000, 40, 100},
    {40, 47000, 40, 100},
    {50, 33000, 40, 100},
    {63, 22000, 40, 100},
    {80, 15000, 40, 100},
    {100, 10000, 40, 100},
    {200, 3300, 40, 100},
}};
inline constexpr Source kSnapInLargestSource = {"typical +85 C snap-in ranges", "40 x 100 mm can",
                                                "", "", SourceBasis::Typical};

// The smallest value a class is offered in here: below it a filter
// capacitor is no snap-in can.
inline constexpr double kSnapInSmallest_uF = 1000;

// The reference (35 x 50 mm) can of a class; nullptr for a voltage that is
// no class of the table.
const SnapInCan* SnapInCanOf(double rated_V);

// The largest value a class is offered in; 0 for no class of the table.
double SnapInLargest_uF(double rated_V);

// The rated ripple current (100 Hz, +85 C) of one can of `capacitance_uF` in
// the class of `rated_V`: the class's reference can scaled by
// sqrt(C / C_reference). Within one class the ripple rating of a series grows
// about as the square root of the capacitance (a can's surface grows with its
// volume to the power 2/3 and its ESR falls with C; makers' tables of one
// class rise by a factor of about 1.4 per doubling of C). Derived from the
// typical cans above, so as typical as they are. nullopt for a class that is
// not in the table.
std::optional<double> SnapInRipple_A(double rated_V, double capacitance_uF);
} // namespace ampsupply
