#include "netlist.h"

#include "calc/float_chars.h"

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
    return "((" + phase + "<" + N(l.burst_on_s) + ")?" + a + "*sin(" + w + "*" + phase + "):0)";
}

std::string AmplifierCurrent(const LoadDescription& l, const std::string& drive,
                             const std::string& rail) {
    return N(l.channels) + "*(" + N(l.quiescent_A) + "+max(0,min(" + drive + "," + rail + "-" +
           N(l.drop_V) + "))/" + N(l.zload_ohm) + ")";
}

} // namespace

std::string Netlist(const Circuit& c, const NetlistTiming& t) {
    std::string s;
    auto line = [&s](const std::string& text) { s += text + "\n"; };
    const double phaseDeg = c.start_phase_rad * 180 / std::numbers::pi;
    line("* AmpSupply supply check: bipolar bridge supply with centre-tapped secondary");
    line(".options method=gear reltol=1e-4 abstol=1e-9 vntol=1e-6 rshunt=1e12");
    // Half-windings: source, winding resistance, leakage, current sense.
    const char* names[2] = {"a", "b"};
    for (int w = 0; w < 2; ++w) {
        const std::string n = names[w];
        const double amplitude = w == 0 ? c.source_amplitude_V : -c.source_amplitude_V;
        line("VS" + n + " s" + n + " 0 SIN(0 " + N(amplitude) + " " + N(c.mains_frequency_Hz) +
             " 0 0 " + N(phaseDeg) + ")");
        line("RW" + n + " s" + n + " r" + n + " " + N(c.winding_resistance_ohm[w]));
        line("LW" + n + " r" + n + " l" + n + " " + N(c.leakage_H[w]) + " ic=0");
        line("VM" + n + " l" + n + " " + n + " 0");
    }
    // Bridge: D1 a->p, D2 b->p, D3 n->a, D4 n->b, each with a current sense.
    const std::string vf = N(c.diode_threshold_V), rd = N(c.diode_resistance_ohm);
    auto diode = [&](const std::string& name, const std::string& anode,
                     const std::string& cathode) {
        line("VD" + name + " " + anode + " d" + name + " 0");
        line("BD" + name + " d" + name + " " + cathode + " I=uramp(v(d" + name + "," + cathode +
             ")-" + vf + ")/" + rd);
    };
    diode("1", "a", "p");
    diode("2", "b", "p");
    diode("3", "n", "a");
    diode("4", "n", "b");
    // Capacitors with ESR and current sense, charged to the initial rail.
    const std::string cap = N(c.capacitance_F), v0 = N(c.initial_rail_V);
    auto esr = [&](const std::string& from, const std::string& to) {
        if (c.esr_ohm > 0)
            line("RE" + from + " " + from + " " + to + " " + N(c.esr_ohm));
        else
            line("VE" + from + " " + from + " " + to + " 0");
    };
    line("VCP p cp 0");
    esr("cp", "ip");
    line("CP ip 0 " + cap + " ic=" + v0);
    line("VCN 0 cn 0");
    esr("cn", "in");
    line("CN in n " + cap + " ic=" + v0);
    // Loads, each behind a current sense: the + rail's from p to earth, the
    // - rail's from earth to n.
    line("VLP p lp 0");
    line("VLN ln n 0");
    const LoadDescription& l = c.load;
    switch (l.kind) {
    case RailLoadKind::None:
        line("RLP lp 0 1e12");
        line("RLN 0 ln 1e12");
        break;
    case RailLoadKind::Resistor:
        line("RLP lp 0 " + N(l.resistance_ohm));
        line("RLN 0 ln " + N(l.resistance_ohm));
        break;
    case RailLoadKind::ConstantCurrent:
        line("ILP lp 0 DC " + N(l.current_A));
        line("ILN 0 ln DC " + N(l.current_A));
        break;
    case RailLoadKind::Amplifier: {
        const std::string drive = Drive(l);
        line("BLP lp 0 I=" + AmplifierCurrent(l, drive, "v(p)"));
        line("BLN 0 ln I=" + AmplifierCurrent(l, "-" + drive, "(-v(n))"));
        break;
    }
    }
    // Derived signals: the - rail as a magnitude, the primary current.
    const double ratio = c.secondary_no_load_V / c.mains_voltage_V;
    line("BRN rn 0 V=-v(n)");
    line("BPR pr 0 V=" + N(ratio) + "*(i(VMa)-i(VMb))");
    line("BM4 d4m 0 V=i(VD4)");
    line(".tran " + N(t.max_step_s / 4) + " " + N(t.stop_s) + " 0 " + N(t.max_step_s) + " uic");
    const std::string window = " FROM=" + N(t.measure_from_s) + " TO=" + N(t.measure_to_s);
    auto meas = [&](const std::string& name, const std::string& kind, const std::string& what) {
        line(".meas tran " + name + " " + kind + " " + what + window);
    };
    meas("rail_mean_V", "AVG", "v(p)");
    meas("rail_min_V", "MIN", "v(p)");
    meas("rail_max_V", "MAX", "v(p)");
    meas("ripple_pp_V", "PP", "v(p)");
    meas("load_mean_A", "AVG", "i(VLP)");
    meas("secondary_rms_A", "RMS", "i(VMa)");
    meas("capacitor_rms_A", "RMS", "i(VCP)");
    meas("diode_mean_A", "AVG", "i(VD1)");
    meas("diode_rms_A", "RMS", "i(VD1)");
    meas("diode_peak_A", "MAX", "i(VD1)");
    meas("primary_rms_A", "RMS", "v(pr)");
    meas("minus_rail_mean_V", "AVG", "v(rn)");
    meas("minus_rail_min_V", "MIN", "v(rn)");
    meas("minus_rail_max_V", "MAX", "v(rn)");
    meas("minus_secondary_rms_A", "RMS", "i(VMb)");
    meas("minus_capacitor_rms_A", "RMS", "i(VCN)");
    meas("minus_diode_rms_A", "RMS", "v(d4m)");
    meas("minus_diode_peak_A", "MAX", "v(d4m)");
    line(".end");
    return s;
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

} // namespace ampsupply
