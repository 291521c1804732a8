#include "netlist.h"

#include "calc/float_chars.h"
#include "primary_switch_on.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <system_error>

namespace ampsupply {

namespace {

// Numbers in the netlist: enough digits to round-trip, never a locale's comma.
std::string N(double value) {
    char text[40];
    const auto result = DoubleToChars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The drive of the + rail's half (signed): the - rail serves its negative half.
std::string Drive(const LoadDescription& l) {
    const std::string w = N(2 * std::numbers::pi * l.signal_frequency_Hz);
    const std::string a = N(l.drive_amplitude_V);
    if (!l.bursts)
        return a + "*sin(" + w + "*time)";
    const std::string tb = N(l.burst_period_s);
    const std::string phase = "(time-floor(time/" + tb + ")*" + tb + ")";
    // The IHF burst's pause runs on at its lower level; the music bursts' is off.
    const std::string pause =
        l.pause_level > 0 ? N(l.pause_level * l.drive_amplitude_V) + "*sin(" + w + "*" + phase + ")"
                          : "0";
    return "((" + phase + "<" + N(l.burst_on_s) + ")?" + a + "*sin(" + w + "*" + phase +
           "):" + pause + ")";
}

std::string AmplifierCurrent(const LoadDescription& l, const std::string& drive,
                             const std::string& rail) {
    return N(l.channels) + "*(" + N(l.quiescent_A) + "+max(0,min(" + drive + "," + rail + "-" +
           N(l.drop_V) + "))/" + N(l.zload_ohm) + ")";
}

// Appends lines to a netlist.
struct NetlistText {
    std::string text;
    void Line(const std::string& line) { text += line + "\n"; }
};

// Half-windings: source, winding resistance, leakage, current sense. Each
// source is the line source(name, node, sign) writes.
template <typename Source> void Windings(const Circuit& c, NetlistText& s, Source source) {
    const char* names[2] = {"a", "b"};
    for (int w = 0; w < 2; ++w) {
        const std::string n = names[w];
        s.Line(source(n, w == 0 ? 1.0 : -1.0));
        s.Line("RW" + n + " s" + n + " r" + n + " " + N(c.winding_resistance_ohm[w]));
        s.Line("LW" + n + " r" + n + " l" + n + " " + N(c.leakage_H[w]) + " ic=0");
        s.Line("VM" + n + " l" + n + " " + n + " 0");
    }
}

// The half-windings driven by sine sources of their own, as the steady runs
// take them.
void Windings(const Circuit& c, NetlistText& s) {
    const double phaseDeg = c.start_phase_rad * 180 / std::numbers::pi;
    Windings(c, s, [&](const std::string& n, double sign) {
        return "VS" + n + " s" + n + " 0 SIN(0 " + N(sign * c.source_amplitude_V) + " " +
               N(c.mains_frequency_Hz) + " 0 0 " + N(phaseDeg) + ")";
    });
}

// Bridge: D1 a->p, D2 b->p, D3 n->a, D4 n->b, each with a current sense.
void Bridge(const Circuit& c, NetlistText& s) {
    const std::string vf = N(c.diode_threshold_V), rd = N(c.diode_resistance_ohm);
    auto diode = [&](const std::string& name, const std::string& anode,
                     const std::string& cathode) {
        s.Line("VD" + name + " " + anode + " d" + name + " 0");
        s.Line("BD" + name + " d" + name + " " + cathode + " I=uramp(v(d" + name + "," + cathode +
               ")-" + vf + ")/" + rd);
    };
    diode("1", "a", "p");
    diode("2", "b", "p");
    diode("3", "n", "a");
    diode("4", "n", "b");
}

// Capacitors with ESR and current sense, charged to the initial rail.
void Capacitors(const Circuit& c, NetlistText& s) {
    const std::string cap = N(c.capacitance_F), v0 = N(c.initial_rail_V);
    auto esr = [&](const std::string& from, const std::string& to) {
        if (c.esr_ohm > 0)
            s.Line("RE" + from + " " + from + " " + to + " " + N(c.esr_ohm));
        else
            s.Line("VE" + from + " " + from + " " + to + " 0");
    };
    s.Line("VCP p cp 0");
    esr("cp", "ip");
    s.Line("CP ip 0 " + cap + " ic=" + v0);
    s.Line("VCN 0 cn 0");
    esr("cn", "in");
    s.Line("CN in n " + cap + " ic=" + v0);
}

// Loads, each behind a current sense: the + rail's from p to earth, the - rail's
// from earth to n.
void Loads(const LoadDescription& l, NetlistText& s) {
    s.Line("VLP p lp 0");
    s.Line("VLN ln n 0");
    switch (l.kind) {
    case RailLoadKind::None:
        s.Line("RLP lp 0 1e12");
        s.Line("RLN 0 ln 1e12");
        break;
    case RailLoadKind::Resistor:
        s.Line("RLP lp 0 " + N(l.resistance_ohm));
        s.Line("RLN 0 ln " + N(l.resistance_ohm));
        break;
    case RailLoadKind::ConstantCurrent:
        s.Line("ILP lp 0 DC " + N(l.current_A));
        s.Line("ILN 0 ln DC " + N(l.current_A));
        break;
    case RailLoadKind::Amplifier: {
        const std::string drive = Drive(l);
        s.Line("BLP lp 0 I=" + AmplifierCurrent(l, drive, "v(p)"));
        s.Line("BLN 0 ln I=" + AmplifierCurrent(l, "-" + drive, "(-v(n))"));
        break;
    }
    }
}

// Derived signals: the - rail as a magnitude, the primary current, D4's current.
void DerivedSignals(const Circuit& c, NetlistText& s) {
    const double ratio = c.secondary_no_load_V / c.mains_voltage_V;
    s.Line("BRN rn 0 V=-v(n)");
    s.Line("BPR pr 0 V=" + N(ratio) + "*(i(VMa)-i(VMb))");
    s.Line("BM4 d4m 0 V=i(VD4)");
}

// The run and the .meas lines, named as the figures' keys.
void Analysis(const NetlistTiming& t, NetlistText& s) {
    s.Line(".tran " + N(t.max_step_s / 4) + " " + N(t.stop_s) + " 0 " + N(t.max_step_s) + " uic");
    const std::string window = " FROM=" + N(t.measure_from_s) + " TO=" + N(t.measure_to_s);
    struct Measure {
        const char* name;
        const char* kind;
        const char* what;
    };
    static constexpr Measure kMeasures[] = {
        {"rail_mean_V", "AVG", "v(p)"},
        {"rail_min_V", "MIN", "v(p)"},
        {"rail_max_V", "MAX", "v(p)"},
        {"ripple_pp_V", "PP", "v(p)"},
        {"load_mean_A", "AVG", "i(VLP)"},
        {"secondary_rms_A", "RMS", "i(VMa)"},
        {"capacitor_rms_A", "RMS", "i(VCP)"},
        {"diode_mean_A", "AVG", "i(VD1)"},
        {"diode_rms_A", "RMS", "i(VD1)"},
        {"diode_peak_A", "MAX", "i(VD1)"},
        {"primary_rms_A", "RMS", "v(pr)"},
        {"minus_rail_mean_V", "AVG", "v(rn)"},
        {"minus_rail_min_V", "MIN", "v(rn)"},
        {"minus_rail_max_V", "MAX", "v(rn)"},
        {"minus_secondary_rms_A", "RMS", "i(VMb)"},
        {"minus_capacitor_rms_A", "RMS", "i(VCN)"},
        {"minus_diode_rms_A", "RMS", "v(d4m)"},
        {"minus_diode_peak_A", "MAX", "v(d4m)"},
    };
    for (const Measure& m : kMeasures)
        s.Line(std::string(".meas tran ") + m.name + " " + m.kind + " " + m.what + window);
}

// The mains at the switch-on's phase behind its resistance (with the
// primary winding's) and inductance, then the soft-start resistor, shorted
// by the relay's contact at the bypass, then the primary's current sense into node pm.
void Mains(const PrimaryCircuit& c, double phase_rad, NetlistText& s) {
    s.Line("VMAINS m0 0 SIN(0 " + N(c.mains_amplitude_V) + " " + N(c.secondary.mains_frequency_Hz) +
           " 0 0 " + N(phase_rad * 180 / std::numbers::pi) + ")");
    s.Line("RSERIES m0 m1 " + N(std::max(c.series_ohm, 1e-6)));
    if (c.series_H > 0)
        s.Line("LSERIES m1 m2 " + N(c.series_H) + " ic=0");
    else
        s.Line("VSERIES m1 m2 0");
    if (c.soft_start_ohm > 0) {
        // The resistor as the voltage it drops, i R (1 - k), k the relay's
        // control stepping to 1 over 1 us at the bypass: once bypassed the
        // two nodes are one (a resistor shorted by a switch or a large
        // conductance stalls ngspice on the surge that follows).
        const std::string at = N(c.bypass_s), after = N(c.bypass_s + 1e-6);
        s.Line("VRELAY k 0 PWL(0 0 " + at + " 0 " + after + " 1)");
        s.Line("BSOFT m2 m3 V=i(VPRIM)*" + N(c.soft_start_ohm) + "*(1-v(k))");
    } else {
        s.Line("VSOFT m2 m3 0");
    }
    s.Line("VPRIM m3 pm 0");
}

// The core: the flux linkage integrates the primary voltage on a 1 F
// capacitor starting at the remanence, and the magnetising current is the
// piecewise-linear g(lambda) - g(lambda_r), g(x) = x / L_sat -
// (1 / L_sat - 1 / L_m) clamp(x, -lambda_k, lambda_k).
void Core(const PrimaryCircuit& c, NetlistText& s) {
    s.Line("BFLUX 0 fl I=v(pm)");
    s.Line("CFLUX fl 0 1 ic=" + N(c.remanence_Vs));
    const std::string k = N(c.knee_Vs), ls = N(c.saturated_H);
    const std::string bend = N(1 / c.saturated_H - 1 / c.magnetising_H);
    auto g = [&](const std::string& x) {
        return "(" + x + "/" + ls + "-" + bend + "*max(-" + k + ",min(" + k + "," + x + ")))";
    };
    s.Line("BMAG pm 0 I=" + g("v(fl)") + "-" + g(N(c.remanence_Vs)));
}

// The ideal transformer: each half-winding's source is n times the primary
// voltage (the b half reversed), and the primary draws n (i_a - i_b).
void IdealTransformer(const PrimaryCircuit& c, NetlistText& s) {
    Windings(c.secondary, s, [&](const std::string& n, double sign) {
        return "ES" + n + " s" + n + " 0 pm 0 " + N(sign * c.turns_ratio);
    });
    s.Line("BLOAD pm 0 I=" + N(c.turns_ratio) + "*(i(VMa)-i(VMb))");
}

} // namespace

std::string Netlist(const Circuit& c, const NetlistTiming& t) {
    NetlistText s;
    s.Line("* AmpSupply supply check: bipolar bridge supply with centre-tapped secondary");
    s.Line(".options method=gear reltol=1e-4 abstol=1e-9 vntol=1e-6 rshunt=1e12");
    Windings(c, s);
    Bridge(c, s);
    Capacitors(c, s);
    Loads(c.load, s);
    DerivedSignals(c, s);
    Analysis(t, s);
    s.Line(".end");
    return s.text;
}

std::map<std::string, double> ParseMeasurements(std::string_view output) {
    std::map<std::string, double> results;
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\n', at);
        if (end == std::string_view::npos)
            end = output.size();
        const std::string_view line = output.substr(at, end - at);
        at = end + 1;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        size_t nameEnd = eq;
        while (nameEnd > 0 && line[nameEnd - 1] == ' ')
            --nameEnd;
        const std::string_view name = line.substr(0, nameEnd);
        if (name.empty() || name.find(' ') != std::string_view::npos)
            continue;
        size_t v = eq + 1;
        while (v < line.size() && line[v] == ' ')
            ++v;
        double value = 0;
        const auto r = DoubleFromChars(line.data() + v, line.data() + line.size(), value);
        if (r.ec != std::errc() || !std::isfinite(value))
            continue;
        std::string key(name);
        for (char& ch : key)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        results.emplace(std::move(key), value);
    }
    return results;
}

std::string PrimaryNetlist(const PrimaryCircuit& circuit, double phase_rad, double stop_s,
                           double max_step_s) {
    PrimaryCircuit c = circuit;
    c.secondary.initial_rail_V = 0; // the capacitors start empty
    NetlistText s;
    s.Line("* AmpSupply primary switch-on: mains, soft start, saturating core, bipolar supply");
    s.Line(".options method=gear reltol=1e-4 abstol=1e-9 vntol=1e-6 rshunt=1e12");
    Mains(c, phase_rad, s);
    Core(c, s);
    IdealTransformer(c, s);
    Bridge(c.secondary, s);
    Capacitors(c.secondary, s);
    Loads(c.secondary.load, s);
    s.Line("BI2 q2 0 V=i(VPRIM)*i(VPRIM)");
    s.Line(".tran " + N(max_step_s / 4) + " " + N(stop_s) + " 0 " + N(max_step_s) + " uic");
    s.Line(".meas tran primary_max_a MAX i(VPRIM) FROM=0 TO=" + N(stop_s));
    s.Line(".meas tran primary_min_a MIN i(VPRIM) FROM=0 TO=" + N(stop_s));
    s.Line(".meas tran primary_i2t_a2s INTEG v(q2) FROM=0 TO=" + N(stop_s));
    s.Line(".end");
    return s.text;
}

} // namespace ampsupply
