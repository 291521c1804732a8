"""A second, independent computation of the design rules, for cross-checking.

It uses mpmath at 64-bit precision for every extended-precision operation and
rounds to IEEE doubles where a record field is stored, so it follows the same
rules as the C++ core without sharing any of its code. Only accepted inputs
are modelled (no parsing, no clamps): the caller generates in-range designs.
"""

from decimal import ROUND_HALF_EVEN, Decimal, localcontext
from fractions import Fraction

import mpmath
from mpmath import libmp, mpf

mpmath.mp.prec = 64  # the x87 extended significand


def X(text):
    """A decimal constant held at extended precision."""
    return mpf(text)


def store(x):
    """Round an extended value to the double a record field holds."""
    return mpf(libmp.to_float(mpf(x)._mpf_, rnd="n"))


def sqrt(x):
    assert x >= 0
    return mpmath.sqrt(x)


def round_even(x):
    """Round half to even, to an integer."""
    man, exp = mpf(x).man_exp  # the mantissa comes without its sign
    f = Fraction(man) * Fraction(2) ** exp if man else Fraction(0)
    return round(-f if x < 0 else f)  # Python rounds Fractions half to even


def exact_decimal(x):
    man, exp = mpf(x).man_exp
    if man == 0:
        return Decimal(0)
    with localcontext() as ctx:
        ctx.prec = 2000
        return Decimal(man) * (Decimal(2) ** exp)


def general_text(x, sep="."):
    """The window's number text: 18 significant digits, then 15 half up."""
    if x == 0:
        return "0"
    d = exact_decimal(abs(x))
    with localcontext() as ctx:
        ctx.prec = 18
        ctx.rounding = ROUND_HALF_EVEN
        d18 = +d
    sign, digits, exp = d18.as_tuple()
    digits = list(digits) + [0] * (18 - len(digits))
    exp10 = exp + len(d18.as_tuple().digits)  # magnitude = 0.d1d2.. * 10^exp10
    kept = digits[:15]
    if digits[15] >= 5:
        i = 14
        while i >= 0 and kept[i] == 9:
            kept[i] = 0
            i -= 1
        if i < 0:
            kept = [1]
            exp10 += 1
        else:
            kept[i] += 1
    while len(kept) > 1 and kept[-1] == 0:
        kept.pop()
    s = "".join(map(str, kept))
    out = "-" if x < 0 else ""
    if -3 <= exp10 <= 15:
        if exp10 <= 0:
            out += "0" + sep + "0" * (-exp10) + s
        elif len(s) <= exp10:
            out += s + "0" * (exp10 - len(s))
        else:
            out += s[:exp10] + sep + s[exp10:]
    else:
        out += s[0] + ((sep + s[1:]) if len(s) > 1 else "") + "E" + str(exp10 - 1)
    return out


RATIOS = [5.0, 2.5, 3.98, 5.0, 6.3, 3.2, 8.0, 6.3]


def apply(pout, channels, zload, i0_ma, dumin, ip_ma, purpose, signal):
    d = {}
    sub = purpose == 1
    d["PurposeCapCoef"] = mpf(1.5 if sub else 1.0)
    d["PurposeCurrentCoef"] = mpf(1.15 if sub else 1.0)
    d["PeakFactorRatio"] = mpf(RATIOS[signal])
    d["SubCinemaCoef"] = mpf(1.3 if (sub and signal == 7) else 1.0)
    d["Pout"] = store(mpf(pout))
    d["Channels"] = channels
    d["Zload"] = store(mpf(zload))
    d["I0"] = store(mpf(i0_ma) / 1000)
    d["dUmin"] = store(mpf(dumin))
    d["Ip"] = store(mpf(ip_ma) / 1000)
    d["UsourceRef"] = store((sqrt(2 * d["Pout"] * d["Zload"]) + d["dUmin"]) / X("0.7"))
    d["HalfPeakCurrent"] = store(sqrt(d["Pout"] / (2 * d["Zload"])))
    r8 = lambda v: sqrt(sqrt(sqrt(v)))
    n = (r8(d["Pout"]) * 4800 * (d["HalfPeakCurrent"] + d["I0"] + d["Ip"]) * d["PurposeCapCoef"]
         * d["SubCinemaCoef"] * channels)
    den = sqrt(sqrt(d["PeakFactorRatio"])) * r8(d["UsourceRef"])
    d["CfRef"] = store(n / den)
    texts = {
        "Label1": general_text(mpf(round_even(d["UsourceRef"] * 2)) / 2),
        "Edit9": general_text(mpmath.floor(d["UsourceRef"] + X("0.9"))),
        "Label10": general_text(mpf(round_even(d["CfRef"]))),
    }
    return d, texts


def ipow(x, n):
    """Integer power by repeated squaring, each product rounded to extended."""
    result, power = mpf(1), mpf(x)
    while n:
        if n & 1:
            result = result * power
        n >>= 1
        if n:
            power = power * power
    return result


def p1(x):
    return (ipow(x, 3) * X("0.00553") - (X("0.0511") * x) * x) + X("0.2017") * x


def p2(x):
    return (ipow(x, 3) * X("0.0002") - (X("0.0035") * x) * x) + X("0.0207") * x


def pulse(d, x):
    d["SolverDrop"] = store(((((sqrt(mpf(d["Channels"])) * (X("0.044852") * x)) * 4)
                              * d["PurposeCapCoef"]) * 9400) / (d["CfReal"] * d["Zload"]))
    d["SolverU"] = store((1 - d["SolverDrop"]) * d["UsourceReal"])
    d["SolverI"] = store(x * d["HalfPeakCurrent"])
    return (d["SolverU"] - d["SolverI"] * d["Zload"]) - d["dUmin"]


def sine(d, x):
    d["SolverDrop"] = store(p1(x))
    d["SolverU"] = store(sqrt(9400 / d["CfReal"]) * p2(x))
    d["SolverDrop"] = store(d["SolverDrop"] + d["SolverU"])
    d["SolverU"] = store((1 - d["SolverDrop"]) * d["UsourceReal"])
    d["SolverI"] = store((x * d["HalfPeakCurrent"]) / X("0.9"))
    return d["SolverU"] - (d["SolverI"] * d["Zload"] + d["dUmin"])


def search(d, f):
    def at(x):
        d["SolverX"] = x
        return store(f(d, x))

    d["SolverLo"] = lo = mpf(0.001)
    d["SolverHi"] = hi = store((d["Channels"] * d["UsourceReal"]) / d["Zload"])
    d["SolverFLo"] = flo = at(lo)
    d["SolverFHi"] = at(hi)
    if flo * d["SolverFHi"] > 0:
        return False
    while True:
        d["SolverMid"] = mid = store((lo + hi) / 2)
        d["SolverFMid"] = fmid = at(mid)
        if flo * fmid > 0:
            d["SolverLo"] = lo = mid
        else:
            d["SolverHi"] = hi = mid
        if abs(fmid) < X("0.0001"):
            return True


BANDS = [
    ("-0.4603", "1.3769", "0.7", "0.7264", "1.381", "0.9445", "0.3", "0.0362", "0.2216"),
    ("-0.5587", "1.527", "0.71", "1.0053", "1.6527", "0.9729", "0.35", "0.0395", "0.2546"),
    ("-0.6879", "1.7321", "0.73", "0.7502", "1.2863", "0.8394", "0.385", "0.0422", "0.2828"),
]


def calculate(d, usource, cf):
    """Returns the seven texts, or None when there is no operating point."""
    d["UsourceReal"] = store(mpf(usource))
    d["CfReal"] = store(mpf(cf))
    if not search(d, pulse):
        return None
    d["UloadPulse"], d["IpeakPulse"] = d["SolverU"], d["SolverI"]
    s = mpf(0)
    for k in range(1, d["Channels"] + 1):
        s = store(ipow(X("0.9"), k - 1) + s)
    d["ChannelSum"] = s
    d["ChannelIndex"] = d["Channels"] + 1
    d["Iavg"] = store((d["IpeakPulse"] * s) / (3 * d["PeakFactorRatio"]))
    load = d["Iavg"] * d["PurposeCurrentCoef"] + (d["I0"] + d["Ip"]) * d["Channels"]
    x = d["SolverX"] = store(load / d["HalfPeakCurrent"])
    d["SolverDrop"] = store(p1(x))
    d["SolverU"] = store((p2(x) * 9400) / d["CfReal"])
    d["SolverDrop"] = store(d["SolverDrop"] + d["SolverU"])
    d["UsourceAvg"] = store((1 - d["SolverDrop"]) * d["UsourceReal"])
    if d["UsourceAvg"] <= 0:
        return None
    d["Urect"] = store(X("0.98") * d["UsourceAvg"])
    d["Irect"] = store((X("1.5") * x) * d["HalfPeakCurrent"])
    if not search(d, sine):
        return None
    d["UloadSine"] = d["SolverU"]
    right = sqrt(d["SubCinemaCoef"]) * ((X("1.8") * d["UsourceAvg"]) * load)
    d["Ptrans"] = store(sqrt(sqrt(sqrt(d["CfReal"] / 9400))) * right)
    d["U2"] = store((X("2.6") + d["UsourceReal"]) / X("1.414"))
    sw = d["UloadPulse"] - d["dUmin"]
    d["PoutPulse"] = store((sw * sw) / d["Zload"])
    sw = d["UloadSine"] - d["dUmin"]
    d["PoutSine"] = store(((sw * X("0.75")) * sw) / (2 * d["Zload"]))

    power = (X("0.7") * d["Pout"]) * d["Channels"]
    rph = store(((sqrt(sqrt(150 / power)) * (d["Urect"] * 3)) / (d["Irect"] * 50)) + X("0.4"))
    lph = store((sqrt(sqrt(power / 50)) * (X("1.5") * d["Urect"])) / ((1000 * d["Irect"]) * 50))
    a = store(((X("3.14") * d["Irect"]) * rph) / (2 * d["Urect"]))
    if X("0.01") > a:
        a = mpf(0.01)
    phi = store(mpmath.atan((314 * lph) / rph))
    phi = store((phi * 180) / X("3.14"))
    d.update(Rphase=rph, Lphase=lph, ParamA=a, PhiDeg=phi)
    b1, b2, b3, d1, d2, d3, d4, f1, f2 = map(X, BANDS[0 if phi <= 15 else 1 if phi <= 38 else 2])
    fb = store(((b1 * a) * a + b2 * a) + b3)
    fd = store(1 / (((((d1 * a) * a) * a - (d2 * a) * a) + d3 * a) + d4))
    ff = store(1 / (mpmath.log(a) * f1 + f2))
    d.update(FactorB=fb, FactorD=fd, FactorF=ff)
    d["UdiodeMax"] = store((X("1.692") * fb) * d["UsourceReal"])
    d["IdiodeMean"] = store((X("1.5") * fd) * d["Irect"])
    d["IdiodePulse"] = store((X("0.707") * ff) * d["IpeakPulse"])
    ucap = 10
    for margin, limit, rated in [("1.2", 10, 16), ("1.2", 16, 25), ("1.2", 25, 35), ("1.2", 35, 50),
                                 ("1.15", 50, 63), ("1.15", 63, 80), ("1.15", 80, 100),
                                 ("1.15", 100, 150)]:
        if X(margin) * d["UsourceReal"] > limit:
            ucap = rated
    d["Ucap"] = mpf(ucap)

    ch = str(d["Channels"])
    up = lambda v: general_text(mpf(round_even(v + X("0.5"))))
    u2 = mpf(round_even(d["U2"] * 2)) / 2
    i2 = mpf(round_even((10 * d["Ptrans"]) / (2 * d["U2"]))) / 10
    return {
        "Label24": ch + " x " + general_text(mpf(round_even(d["PoutPulse"]))),
        "Label27": ch + " x " + general_text(mpf(round_even(d["PoutSine"]))),
        "Label15": up(d["UdiodeMax"]),
        "Label16": up(d["IdiodeMean"]),
        "Label17": up(d["IdiodePulse"]),
        "Label29": "2 x " + general_text(u2) + " V   " + general_text(i2) + " A     "
                   + general_text(mpf(round_even(d["Ptrans"]))) + "  VA (W)",
        "Label31": general_text(d["CfReal"]) + " uF   x  " + general_text(d["Ucap"]) + " V",
    }
