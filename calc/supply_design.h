#pragma once

#include <cstdint>

namespace ampsupply {

// The one design record of a run. Apply fills the amplifier part, Calculate
// the supply part, and the report writer reads both. The accepted ranges
// of the inputs are those of the field table (fields.h). Every voltage, current
// and capacitance of the supply is per arm of the bipolar supply.
// Plain data: value-initialise it (TSupplyDesign d{};) to start at zero.
struct TSupplyDesign {
    // Amplifier inputs (Apply)
    double Pout; // W per channel
    int32_t Channels;
    double Zload; // Ohm
    double dUmin; // V, minimal drop on the output transistors
    double I0;    // A (typed in mA)
    double Ip;    // A (typed in mA)

    // Coefficients (Apply)
    double PurposeCapCoef;     // 1.5 subwoofer, else 1.0
    double PurposeCurrentCoef; // 1.15 subwoofer, else 1.0
    double SubCinemaCoef;      // 1.3 subwoofer with Home Cinema, else 1.0
    double PeakFactorRatio;    // of the signal kind; 0 until a row was seen
    double HalfPeakCurrent;    // A, sqrt(Pout / (2 * Zload))

    // Recommendations (Apply)
    double UsourceRef; // V
    double CfRef;      // uF

    // Chosen supply values (Calculate)
    double UsourceReal; // V
    double CfReal;      // uF

    // Results (Calculate)
    double PoutPulse;   // W
    double PoutSine;    // W
    double Ptrans;      // VA
    double U2;          // V
    double Ucap;        // V
    double UdiodeMax;   // V
    double IdiodeMean;  // A
    double IdiodePulse; // A

    // Working values of the supply solution
    double SolverX;
    double SolverDrop;
    double SolverU;
    double SolverI;
    double SolverLo;
    double SolverHi;
    double SolverMid;
    double SolverFLo;
    double SolverFHi;
    double SolverFMid;
    double UloadPulse;
    double IpeakPulse;
    double ChannelSum;
    double Iavg;
    double UsourceAvg;
    double Urect;
    double Irect;
    double UloadSine;
    int32_t ChannelIndex;

    // Working values of the rectifier model
    double Rphase;
    double Lphase;
    double ParamA;
    double PhiDeg;
    double FactorB;
    double FactorD;
    double FactorF;
};

// Calls f(name, value) for every field, in declaration order, with the value
// as a double (integers convert exactly). Used by the JSON output and tests.
template <class F> void ForEachField(const TSupplyDesign& d, F&& f) {
#define AMPSUPPLY_FIELD(n) f(#n, static_cast<double>(d.n))
    AMPSUPPLY_FIELD(Pout);
    AMPSUPPLY_FIELD(Channels);
    AMPSUPPLY_FIELD(Zload);
    AMPSUPPLY_FIELD(dUmin);
    AMPSUPPLY_FIELD(I0);
    AMPSUPPLY_FIELD(Ip);
    AMPSUPPLY_FIELD(PurposeCapCoef);
    AMPSUPPLY_FIELD(PurposeCurrentCoef);
    AMPSUPPLY_FIELD(SubCinemaCoef);
    AMPSUPPLY_FIELD(PeakFactorRatio);
    AMPSUPPLY_FIELD(HalfPeakCurrent);
    AMPSUPPLY_FIELD(UsourceRef);
    AMPSUPPLY_FIELD(CfRef);
    AMPSUPPLY_FIELD(UsourceReal);
    AMPSUPPLY_FIELD(CfReal);
    AMPSUPPLY_FIELD(PoutPulse);
    AMPSUPPLY_FIELD(PoutSine);
    AMPSUPPLY_FIELD(Ptrans);
    AMPSUPPLY_FIELD(U2);
    AMPSUPPLY_FIELD(Ucap);
    AMPSUPPLY_FIELD(UdiodeMax);
    AMPSUPPLY_FIELD(IdiodeMean);
    AMPSUPPLY_FIELD(IdiodePulse);
    AMPSUPPLY_FIELD(SolverX);
    AMPSUPPLY_FIELD(SolverDrop);
    AMPSUPPLY_FIELD(SolverU);
    AMPSUPPLY_FIELD(SolverI);
    AMPSUPPLY_FIELD(SolverLo);
    AMPSUPPLY_FIELD(SolverHi);
    AMPSUPPLY_FIELD(SolverMid);
    AMPSUPPLY_FIELD(SolverFLo);
    AMPSUPPLY_FIELD(SolverFHi);
    AMPSUPPLY_FIELD(SolverFMid);
    AMPSUPPLY_FIELD(UloadPulse);
    AMPSUPPLY_FIELD(IpeakPulse);
    AMPSUPPLY_FIELD(ChannelSum);
    AMPSUPPLY_FIELD(Iavg);
    AMPSUPPLY_FIELD(UsourceAvg);
    AMPSUPPLY_FIELD(Urect);
    AMPSUPPLY_FIELD(Irect);
    AMPSUPPLY_FIELD(UloadSine);
    AMPSUPPLY_FIELD(ChannelIndex);
    AMPSUPPLY_FIELD(Rphase);
    AMPSUPPLY_FIELD(Lphase);
    AMPSUPPLY_FIELD(ParamA);
    AMPSUPPLY_FIELD(PhiDeg);
    AMPSUPPLY_FIELD(FactorB);
    AMPSUPPLY_FIELD(FactorD);
    AMPSUPPLY_FIELD(FactorF);
#undef AMPSUPPLY_FIELD
}

} // namespace ampsupply
