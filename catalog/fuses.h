#pragma once

#include "source.h"

#include <array>
#include <optional>

// Slow-blow (T) cartridge fuses, 5 x 20 mm: the rating series the supply
// check suggests from, and the pre-arcing gates of IEC 60127-2 sheet 5 as a
// maker's series publishes them, from which a melting I^2 t follows.
namespace ampsupply {

// Rated currents, A, rising: the IEC 60127 series the supply check suggests
// from (an R10-like series; 20, 25 and 32 A lie beyond the 5 x 20 mm time-lag
// ranges read here).
inline constexpr std::array<double, 29> kFuseRatings_A = {
    0.05, 0.063, 0.08, 0.1,  0.125, 0.16, 0.2, 0.25, 0.315, 0.4,  0.5, 0.63, 0.8, 1, 1.25,
    1.6,  2,     2.5,  3.15, 4,     5,    6.3, 8,    10,    12.5, 16,  20,   25,  32};

// One band of ratings with the time the fuse must hold at 10 x and 4 x its
// rating before it may open (minimum pre-arcing time) and the time by which
// it must have opened (maximum), s.
struct FuseGateBand {
    double from_A; // first rating of the band
    double to_A;   // last rating of the band
    double min_s_at_10x;
    double max_s_at_10x;
    double min_s_at_4x;
    double max_s_at_4x;
};

// Littelfuse 215 series (ceramic, high breaking, to IEC 60127-2 Sheet 5,
// time-lag fuses, 125 mA - 20 A), Electrical Characteristics for Series.
inline constexpr std::array<FuseGateBand, 4> kFuseGates = {{
    {0.125, 0.8, 0.005, 0.150, 0.050, 5},
    {1, 3.15, 0.010, 0.150, 0.095, 5},
    {4, 6.3, 0.010, 0.150, 0.150, 5},
    {8, 20, 0.010, 0.150, 0.150, 5},
}};
inline constexpr Source kFuseGatesSource = {
    "Littelfuse", "215 (5 x 20 mm time-lag, IEC 60127-2 sheet 5)",
    "Littelfuse 215 Series datasheet, revised 04/02/18, Electrical Characteristics for Series "
    "(150 %, 210 %, 275 %, 400 %, 1000 % of rating)",
    "https://pdf.support/1e3f454e/ferroxcube.com/433003055731.html", SourceBasis::MakersSheet};

// The melting I^2 t a conforming fuse shows at ten times its rating, A^2 s:
// the fuse must not open before min_s_at_10x and must have opened by
// max_s_at_10x, so I^2 t (10 x) lies between (10 I)^2 min_s and (10 I)^2 max_s.
// Derived from kFuseGates; none outside the bands (below 125 mA, above 20 A).
//
// The lower end is what the switch-on check can count on for surges of about
// 10 ms or longer at up to ten times the rating. For a shorter or much higher
// surge the fuse melts nearly adiabatically and needs less I^2 t than this:
// there a maker's nominal melting I^2 t is the figure to use (none could be
// read in this work; see the notes).
struct FuseMeltingRange {
    double min_A2s;
    double max_A2s;
};
std::optional<FuseMeltingRange> FuseMeltingI2tAt10x(double rating_A);

// A maker's nominal melting I^2 t per rating, A^2 s: Littelfuse 215SP (5 x
// 20 mm time-lag, ceramic, IEC 60127-2 sheet 5), "Electrical Characteristic
// Specifications by Item". The 3.15 A figure's last digits were cut off in
// the copy read (43.2...).
struct FuseMeltingRow {
    double rating_A;
    double nominal_i2t_A2s;
};
inline constexpr std::array<FuseMeltingRow, 6> kFuseNominalMeltingI2t = {{
    {1, 1.52},
    {1.25, 3.20},
    {1.6, 6.83},
    {2, 11.68},
    {2.5, 22.29},
    {3.15, 43.2},
}};
inline constexpr Source kFuseNominalMeltingI2tSource = {
    "Littelfuse", "215SP (5 x 20 mm time-lag, IEC 60127-2 sheet 5)",
    "Littelfuse 215SP Series datasheet, Electrical Characteristic Specifications by Item: "
    "Nominal Melting I2t (A2 sec)",
    "https://dtsheet.com/doc/1507602/datasheet", SourceBasis::MakersSheet};

// The rows fit I^2 t = 1.52 A^2 s * (I_n / 1 A)^2.93 within 1 % (2 A: 11.7,
// 2.5 A: 22.2, 3.15 A: 43.5); ratings off the rows are given by this fit,
// derived from the sheet (and the further from 1 ... 3.15 A, the rougher).
inline constexpr double kFuseMeltingFitAt1A_A2s = 1.52;
inline constexpr double kFuseMeltingFitExponent = 2.93;

struct FuseMelting {
    double i2t_A2s;
    SourceBasis basis; // MakersSheet for a row, DerivedFromSheet from the fit
};
// The nominal melting I^2 t of a T fuse of this rating; 0 for a rating that
// is not finite and positive.
FuseMelting FuseNominalMeltingI2t(double rating_A);

// Pulse cycle withstand: the share of the nominal melting I^2 t a fuse
// survives as a pulse repeated the given number of times (10 s or more
// apart). Littelfuse, Fuseology (Circuit Protection Products and Mounting
// Accessories, rev. 03/03/17), Chart 2 "Pulse Cycle Withstand Capability".
struct FusePulseRow {
    double pulses;
    double share;
};
inline constexpr std::array<FusePulseRow, 4> kFusePulseWithstand = {{
    {100, 0.48},
    {1000, 0.38},
    {10000, 0.29},
    {100000, 0.22},
}};
inline constexpr Source kFusePulseWithstandSource = {
    "Littelfuse", "Fuseology",
    "Circuit Protection Products and Mounting Accessories, revised 03/03/17, Chart 2 Pulse "
    "Cycle Withstand Capability",
    "http://electronicscatalogs.littelfuse.com/guide/fuse-mounting-accessories/12.php",
    SourceBasis::MakersSheet};
// A supply is switched on a few times a day for years: 10,000 switch-ons.
inline constexpr double kFuseSwitchOnShare = 0.29;

} // namespace ampsupply
