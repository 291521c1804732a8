#include "report_writer.h"

#include "calc/number_text.h"
#include "calc/result_texts.h"
#include "cp1251.h"
#include "file_errors.h"
#include "report_number.h"
#include "safe_file.h"

namespace ampsupply {

using LD = long double;

std::string ReportText(const TSupplyDesign& d, const std::string& signalKind) {
    const RoundedResults r = RoundResults(d);
    const std::string channels = IntToStr(d.Channels);
    const std::string stars(57, '*');
    const std::string frame = "*" + std::string(55, ' ') + "*";
    const std::string lines[] = {
        stars,
        frame,
        "*   Power supply for DiduvUvu / Источник питания УМЗЧ   *",
        frame,
        stars,
        "",
        "",
        "",
        "Input data / Исходные данные:",
        std::string(29, '-'),
        "",
        "Pout = " + channels + " x " + ReportNumber(d.Pout, 3, 0) + " W",
        "Z load / Rнагр = " + ReportNumber(d.Zload, 2, 0) + " Ohm / Ом",
        "Signal Kind / Тип сигнала:   " + signalKind,
        "",
        "",
        "",
        "Rezults / Результаты",
        std::string(20, '-'),
        "",
        "Usource / Uпитания = " + ReportNumber(d.UsourceReal, 3, 0) + " V",
        "",
        "Transformator / Трасформатор :   2 x " + ReportNumber(r.U2, 3, 1) + " V  " +
            ReportNumber(r.I2, 2, 1) + " A   " + ReportInteger(r.Ptrans, 0) + " VA (W)",
        // The first "C" is Latin, the one after the slash Cyrillic.
        "C filter / С фильтра =   2 x " + ReportNumber(d.CfReal, 5, 0) + " uF x " +
            ReportNumber(d.Ucap, 3, 0) + " V",
        "",
        "Umax diodes / Umax обратное диодов = " + ReportInteger(r.UdiodeMax, 3) + " V",
        "Imax diodes / Imax среднее прямое диодов = " + ReportInteger(r.IdiodeMean, 2) + " A",
        "Imax imp diodes / Imax импульсное прямое диодов = " + ReportInteger(r.IdiodePulse, 2) +
            " A",
        "",
        "",
        "",
        "Amplifier & Supplay / Усилитель с блоком питания",
        std::string(48, '-'),
        "",
        "P out impuls / Выходная импульсная мощность = " + channels + " x " +
            ReportInteger(r.PoutPulse, 3) + " W",
        "P out sin / Выходная sin мощность = " + channels + " x " + ReportInteger(r.PoutSine, 3) +
            " W",
        "",
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + ReportLineEnd;
    return text;
}

std::string ReportFileBytes(const TSupplyDesign& design, const std::string& signalKind) {
    return Utf8ToCp1251(ReportText(design, signalKind));
}

void WriteReport(const TSupplyDesign& design, const std::string& signalKind,
                 const std::string& path) {
    const std::string bytes = ReportFileBytes(design, signalKind);
    try {
        ReplaceFile(path, bytes);
    } catch (const SafeFileError& e) {
        throw ReportIoError(e.error());
    }
}

} // namespace ampsupply
