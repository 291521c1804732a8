#pragma once

#include <string>

namespace ampsupply {

inline constexpr const char* HelpFileName = "Power_Help.txt";

// The bytes of the help file for the help text as the user sees it (UTF-8,
// lines separated by "\n"): Windows-1251 with CR LF between lines, nothing
// added or removed.
std::string HelpFileBytes(const std::string& text);

// Saves the help text as the user sees it (UTF-8, lines separated by "\n")
// in Windows-1251 with CR LF between lines, nothing added or removed. The old
// file is replaced only once the new one is complete.
// Raises EFCreateError "Cannot create file "<full path>". <reason>" or
// EWriteError "Stream write error".
void SaveHelpText(const std::string& text, const std::string& path = HelpFileName);

} // namespace ampsupply
