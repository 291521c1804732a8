#pragma once

#include <string>

namespace ampsupply {

// UTF-8 to Windows-1251, byte for byte as iconv converts it. A character the
// code page lacks becomes "?", as the platform's own conversion to the ANSI
// code page does; so does a broken sequence, skipped by the length its first
// byte announces.
std::string Utf8ToCp1251(const std::string& utf8);

} // namespace ampsupply
