#include "apply_stage.h"

#include "number_text.h"

using LD = long double;

const char* const PurposeRows[PurposeRowCount] = {
    "Wide range / Полный диапазон",
    "Subwoofer / Сабвуфер",
};

const char* const SignalKindRows[SignalKindRowCount] = {
    "= Common =   (PF=14 dB)", "DJ, Hip-Hop  (PF= 8 dB)", "Pop, Dicko   (PF=12 dB)",
    "Jazz         (PF=14 dB)", "Rock         (PF=16 dB)", "Heavy Metal  (PF=10 dB)",
    "Classical    (PF=18 dB)", "Home Cinema  (PF=18 dB)",
};

// Home Cinema has 6.3 although its caption reads 18 dB like Classical's 8.0.
const double PeakFactorRatios[SignalKindRowCount] = {5.0, 2.5, 3.98, 5.0, 6.3, 3.2, 8.0, 6.3};

namespace {

constexpr int SubwooferRow = 1;
constexpr int HomeCinemaRow = 7;

// One row of the field checks: bounds compared after the value is stored.
struct RealCheck {
    const char* field;
    const std::string ApplyFields::*text;
    double TSupplyDesign::*target;
    LD divisor;
    LD low;
    LD high;
    const char* lowText;
    const char* highText;
};

ApplyOutcome Rejected(const char* field, const char* text) {
    ApplyOutcome outcome;
    outcome.status = StageStatus::Rejected;
    outcome.clamp = {field, text};
    return outcome;
}

// Stores the converted value, then tests it: the clamp text of the violated
// bound, or nullptr when the value is in range.
const char* CheckReal(const RealCheck& check, const ApplyFields& fields, TSupplyDesign& d) {
    LD value = StrToFloat(fields.*check.text);
    if (check.divisor != 1)
        value = Divide(value, check.divisor);
    d.*check.target = StoreDouble(value);
    if (d.*check.target < check.low)
        return check.lowText;
    if (d.*check.target > check.high)
        return check.highText;
    return nullptr;
}

LD Root8(LD x) {
    return Sqrt(Sqrt(Sqrt(x)));
}
LD Root4(LD x) {
    return Sqrt(Sqrt(x));
}

} // namespace

ApplyOutcome Apply(const ApplyFields& fields, TSupplyDesign& d) {
    if (fields.Edit1.empty() || fields.Edit2.empty() || fields.Edit3.empty() ||
        fields.Edit4.empty() || fields.Edit5.empty() || fields.Edit6.empty())
        return ApplyOutcome{}; // Incomplete

    const bool subwoofer = fields.ComboBox1 == SubwooferRow;
    d.PurposeCapCoef = subwoofer ? 1.5 : 1.0;
    d.PurposeCurrentCoef = subwoofer ? 1.15 : 1.0;
    // Without a selected row the ratio of the last Apply that had one stays.
    if (fields.ComboBox2 >= 0 && fields.ComboBox2 < SignalKindRowCount)
        d.PeakFactorRatio = PeakFactorRatios[fields.ComboBox2];
    d.SubCinemaCoef = 1.0;
    if (subwoofer && fields.ComboBox2 == HomeCinemaRow)
        d.SubCinemaCoef = 1.3;

    // In the tab order of the amplifier group, not the reading order.
    const RealCheck pout{"Edit2", &ApplyFields::Edit2, &TSupplyDesign::Pout, 1, 5, 500, "5", "500"};
    if (const char* clamp = CheckReal(pout, fields, d))
        return Rejected(pout.field, clamp);
    d.Channels = StrToInt(fields.Edit3);
    if (d.Channels < 1)
        return Rejected("Edit3", "1");
    if (d.Channels > 7)
        return Rejected("Edit3", "7");
    const RealCheck rest[] = {
        {"Edit1", &ApplyFields::Edit1, &TSupplyDesign::Zload, 1, 2, 32, "2", "32"},
        {"Edit5", &ApplyFields::Edit5, &TSupplyDesign::I0, 1000, 0.001L, 10, "1", "10000"},
        {"Edit4", &ApplyFields::Edit4, &TSupplyDesign::dUmin, 1, 1, 12, "1", "12"},
        {"Edit6", &ApplyFields::Edit6, &TSupplyDesign::Ip, 1000, 0, 1, "0", "1000"},
    };
    for (const RealCheck& check : rest)
        if (const char* clamp = CheckReal(check, fields, d))
            return Rejected(check.field, clamp);

    d.UsourceRef = StoreDouble(Divide(Sqrt(2 * LD(d.Pout) * LD(d.Zload)) + LD(d.dUmin), 0.7L));
    d.HalfPeakCurrent = StoreDouble(Sqrt(Divide(LD(d.Pout), 2 * LD(d.Zload))));
    const LD numerator = Root8(LD(d.Pout)) * 4800 * (LD(d.HalfPeakCurrent) + LD(d.I0) + LD(d.Ip)) *
                         LD(d.PurposeCapCoef) * LD(d.SubCinemaCoef) * LD(d.Channels);
    const LD denominator = Root4(LD(d.PeakFactorRatio)) * Root8(LD(d.UsourceRef));
    d.CfRef = StoreDouble(Divide(numerator, denominator));

    ApplyOutcome outcome;
    outcome.status = StageStatus::Accepted;
    outcome.Label1 = FloatToStr(LD(Round(LD(d.UsourceRef) * 2)) / 2);
    outcome.Edit9 = FloatToStr(Trunc(LD(d.UsourceRef) + 0.9L));
    outcome.Label10 = FloatToStr(LD(Round(LD(d.CfRef))));
    return outcome;
}
