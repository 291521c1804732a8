#pragma once

#include "check_window_interface.h"

#include <QtGlobal>

// The factory of the check window library, for programs that link the
// library instead of loading it (the window tests, the benchmark).
Q_DECL_EXPORT CheckWindowFactory& CheckWindowLibraryFactory();
