#pragma once

#include "results_page.h"

namespace ampsupply {
struct CheckOutcome;
}

// The supply check on the results' printed page: beside the inputs the
// load, the mains and the warnings; across the page the figures of both
// arms as a table and the rails over the measured window.
void AddCheckToPage(ResultsPage& page, const ampsupply::CheckOutcome& outcome, char separator);

// In place of the check when it could not run: why.
void AddUncheckedToPage(ResultsPage& page, const QString& reason);
