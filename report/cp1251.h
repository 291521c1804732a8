#pragma once

#include <string>

namespace ampsupply {

// UTF-8 to Windows-1251 through iconv. A character the code page lacks
// becomes "?", as the platform's own conversion to the ANSI code page does.
std::string Utf8ToCp1251(const std::string& utf8);

} // namespace ampsupply
