#pragma once

#include <QString>

// The application title: the program file's name without its folder, cut
// before its first "." (not its last), with every character after the
// first in lower case; the first keeps its case. "CALC.EXE" gives "Calc".
QString ApplicationTitleOf(const QString& programFileName);

// The title of the running program, the caption of every error box.
QString ApplicationTitle();
