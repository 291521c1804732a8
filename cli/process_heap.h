#pragma once

namespace ampsupply::cli {

// Sets up the heap of the short-lived command-line process for a check: see
// process_heap.cpp. Does nothing where it does not apply.
void PrepareProcessHeap();

} // namespace ampsupply::cli
