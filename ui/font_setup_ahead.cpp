#include "font_setup_ahead.h"

#include <system_error>

#ifdef AMPSUPPLY_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontSetupAhead::FontSetupAhead() {
#ifdef AMPSUPPLY_FONTCONFIG
    try {
        // FcInit loads the configuration once per process (later calls
        // return at once); it is safe on any thread.
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt sets fontconfig up itself, as without this.
    }
#endif
}

FontSetupAhead::~FontSetupAhead() {
    Wait();
}

void FontSetupAhead::Wait() {
    if (thread_.joinable())
        thread_.join();
}
