#pragma once

#include "calc/supply_design.h"

#include <string>

namespace ampsupply {

// The 37-line bilingual report of a design, as UTF-8 text with CR LF after
// every line. signalKind is the selected signal-kind row ("" when none).
std::string ReportText(const TSupplyDesign& design, const std::string& signalKind);

// The bytes of the report file: ReportText in Windows-1251.
std::string ReportFileBytes(const TSupplyDesign& design, const std::string& signalKind);

inline constexpr const char* ReportFileName = "Tarnovel.txt";

// Writes the report in Windows-1251 to path (by default "Tarnovel.txt" in the
// current directory). The old file is replaced only once the new one is
// complete; on failure it keeps its content. Raises EInOutError.
void WriteReport(const TSupplyDesign& design, const std::string& signalKind,
                 const std::string& path = ReportFileName);

} // namespace ampsupply
