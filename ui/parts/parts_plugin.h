#pragma once

#include "parts_window_interface.h"

#include <QtGlobal>

// The factory of the parts window library, for programs that link the
// library instead of loading it (the window tests).
Q_DECL_EXPORT PartsWindowFactory& PartsWindowLibraryFactory();
