#pragma once

#include "design_document.h"

#include <string>

// Design files on disk. Both name the path in their DesignError messages.
namespace ampsupply {

// Reads at most MaxDesignFileBytes + 1 bytes, so a huge file costs nothing.
DesignDocument LoadDesignFile(const std::string& path);

// Written by the safe save: on any failure the earlier file is left as it was.
void SaveDesignFile(const std::string& path, const DesignDocument& design);

} // namespace ampsupply
