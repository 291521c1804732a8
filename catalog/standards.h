#pragma once

// Figures from standards and published measurements that the switch-on and
// music-load models start from, each with the document it was read in. Where
// a figure the models want could not be verified, this file says so and
// gives no number. The research summary with every address is kept beside
// the repository in /work/catalog-notes.md.
namespace ampsupply::standards {

// --- Mains source impedance --------------------------------------------------
// IEC TR 60725:1981 "Considerations on reference impedances for use in
// determining the disturbance characteristics of household appliances and
// similar electrical equipment": records how the reference impedance of
// 0.4 + j0.25 ohm (at 50 Hz, the whole phase-and-neutral loop of a 230 V
// single-phase supply) was arrived at; incorporated in IEC 60555, now the
// IEC 61000-3-3 flicker test. Read in the abstract:
// https://standards.iteh.ai/catalog/standards/iec/dad766d3-5144-4748-9329-db844020682a/iec-tr-60725-1981
// The split into a phase part (0.24 + j0.15) and a neutral part
// (0.16 + j0.10) is quoted widely from IEC 61000-3-3 but was NOT verified in
// a document read in this work; the loop total is what a single-phase model
// needs.
inline constexpr double kReferenceLoopResistance_ohm = 0.4;
inline constexpr double kReferenceLoopReactance_ohm = 0.25; // at 50 Hz
inline constexpr double kReferenceReactanceFrequency_Hz = 50;

// --- FTC amplifier rule ------------------------------------------------------
// 16 CFR 432.3 "Standard test conditions" (revised as of January 1, 2006):
// (a) 120 V AC mains (230 V for equipment made for sale abroad), < 2 % THD;
// (b) 60 Hz (50 Hz abroad); (c) "The amplifier shall be preconditioned by
// simultaneously operating all channels at one-eighth of rated power output
// for one hour using a sinusoidal wave at a frequency of 1,000 Hz"; (d) still
// air, ambient at least 25 C.
// http://edocket.access.gpo.gov/cfr_2006/janqtr/16cfr432.3.htm
// The rule of 1974 preconditioned at one third of rated power (Audio, Sept.
// 1975, DeMarinis); the FTC proposed one eighth in 64 FR 38610 (July 19, 1999).
inline constexpr double kFtcPreconditionPowerShare = 1.0 / 8;
inline constexpr double kFtcPreconditionDuration_s = 3600;
inline constexpr double kFtcPreconditionFrequency_Hz = 1000;
inline constexpr double kFtcMinimumAmbient_C = 25;

// --- IHF dynamic power -------------------------------------------------------
// IHF-A-202 (1978), "Standard Methods of Measurement for Audio Amplifiers"
// (E. J. Foster, "New IHF Amp Standard", Audio, June 1978:
// https://gammaelectronics.xyz/audio_06-1978_ihf.html). Dynamic headroom is
// the ratio of the short-term peak power to the continuous rating in dB,
// 10 log10(P_dynamic / P_continuous): "sustained 100 watts ... peaks of 200
// watts ... dynamic headroom would equal 3 dB"
// (http://www.daviddarling.info/encyclopedia_of_music/D/dynamic_headroom.html).
// The test signal's timing, as the IHF method's successor states it:
// CEA-490 (EIA/CEA-490-A, "Standard Test Methods of Measurement for Audio
// Amplifiers"), 5.2 "Dynamic Headroom": the ratio of the largest power of a
// 20 ms burst of a 1 kHz sine at the amplifier's clipping point to its power
// rating, in dB; the signal alternates between a nominal level for
// 480 ms +-10 % and a level 20 dB higher for 20 ms +-10 %, repeating every
// 0.5 s +-10 %. Quoted in QuantAsylum, "Amp Dynamics" (QA40x wiki, 2021,
// https://github.com/QuantAsylum/QA40x/wiki/Amp-Dynamics), and described
// alike by T. Lees, "Measuring Burst Power", Bass Gear Magazine 14 (July
// 2014, https://www.bassgearmag.com/measuring-burst-power/): "a 1kHz sine
// wave that is at full output level for 20 cycles, then the signal is
// attenuated by 20dB for 480 cycles". The IHF-A-202 text itself was not read.
inline constexpr double kIhfBurstFrequency_Hz = 1000;
inline constexpr double kIhfBurstOn_s = 0.020;
inline constexpr double kIhfBurstOff_s = 0.480;
inline constexpr double kIhfBurstOffLevel_dB = -20;

// --- Switch-on and soft start ------------------------------------------------
// Rod Elliott, "Soft Start Circuits For High Inrush Loads" (ESP, 2017): "soft
// start is recommended for any power supply rated at more than 300VA"
// (https://sound-au.com/articles/soft-start.htm). Powertronix, "Inrush
// Current Protection": toroid inrush "as high as 30 - 90 times the operating
// current of the transformer during first cycle"; below 300 VA slow fuses
// avoid nuisance blowing, above it a low-inrush design or inrush limiting
// (http://www.powertronix.com/design-resources/inrush-current-protection).
inline constexpr double kSoftStartAdvisedAbove_VA = 300;
inline constexpr double kToroidInrushFirstCycleMin_x = 30; // x operating current
inline constexpr double kToroidInrushFirstCycleMax_x = 90;
// A soft start's bypass after about 100-200 ms is described in a builder's
// note (G. Anne, "Soft starts", https://gautham-anne.xyz/posts/soft-starts);
// the limit of 2-5 x the full-load current and the 100 ms figure were NOT
// found in a maker's note or a standard in this work: no constant is given.

// --- Published switch-on measurement -----------------------------------------
// Neurochrome (T. Christiansen), "The Ultimate Guide to Soft Start Design"
// (https://neurochrome.com/pages/the-ultimate-guide-to-soft-start-design):
// a "typical 150 W DIY audio power amplifier" with a 1 kVA toroidal
// transformer, a rectifier and 6 x 15000 uF reservoir capacitors at +/-65 V
// rails, switched on without soft start: primary inrush 130 A peak, nearly
// half a second to settle to the steady current. The part of the article
// read gives neither the mains voltage nor any resistance; how the six
// capacitors are shared between the rails (3 per rail is the likely reading)
// is not stated.
struct PublishedInrush {
    double transformer_VA;
    int capacitor_count;
    double capacitor_uF;
    double rail_V; // each rail, +/-
    double primary_peak_A;
    double settle_s; // "nearly half a second"
};
inline constexpr PublishedInrush kNeurochromeInrush = {1000, 6, 15000, 65, 130, 0.5};

// --- Toroid core model -------------------------------------------------------
// The no-load current as a share of the rated current, the saturation knee
// over the working peak flux, the air-core over the unsaturated inductance
// and the remanent flux share could NOT be verified from a maker's note or a
// paper read in this work: no figures are given here. What was read: the
// inrush peak depends on the switching angle, the winding resistance, the
// saturated ("air-core") inductance of the energised winding and the residual
// flux; the worst case is residual flux of the same sign as the first
// half-cycle's flux change (F. de Leon et al., "Elimination of Residual Flux
// in Transformers by the Application of an Alternating Polarity DC Voltage
// Source", IEEE Trans. Power Delivery 30(4):1727, 2015; B. Kovan et al.,
// IEEE Trans. Power Delivery 26(3):1563, 2011).

} // namespace ampsupply::standards
