#pragma once

#include "results_page.h"

namespace ampsupply {
struct PartsOutcome;
}

// The parts on the results' printed page: the bill of materials as a table
// across the page (part, value, quantity, verdict), from the rows every
// front end shows (parts/part_rows.h).
void AddPartsToPage(ResultsPage& page, const ampsupply::PartsOutcome& outcome, char separator);

// In place of the parts when they could not be picked: why.
void AddNoPartsToPage(ResultsPage& page, const QString& reason);
