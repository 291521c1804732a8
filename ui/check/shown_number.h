#pragma once

#include <QString>

// A figure as the check window shows it: about three significant digits,
// never in exponent form, with the program's decimal separator ("52.3",
// "0.0471", "1250", "-34.1").
QString ShownNumber(double value, char separator);
