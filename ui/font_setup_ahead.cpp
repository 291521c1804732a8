#include "font_setup_ahead.h"

#include <system_error>

#ifdef AMPSUPPLY_FONTCONFIG
#include <fontconfig/fontconfig.h>
#include <locale.h>
#endif

namespace {

#ifdef AMPSUPPLY_FONTCONFIG
// Fontconfig reads the numbers of its configuration files with strtod and
// the decimal point of the current locale, while QApplication's constructor
// sets the process's locale from the environment (setlocale). The set-up
// thread reads them in that environment's locale of its own (uselocale), so
// that the switch on the main thread cannot come between the two and every
// number reads as it did when fontconfig was set up after the switch.
void SetUpFontconfig() {
    const locale_t environment = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    if (environment)
        uselocale(environment);
    // FcInit loads the configuration once per process (later calls return
    // at once); it is safe on any thread.
    FcInit();
    if (environment) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(environment);
    }
}
#endif

} // namespace

FontSetupAhead::FontSetupAhead() {
#ifdef AMPSUPPLY_FONTCONFIG
    try {
        thread_ = std::thread(SetUpFontconfig);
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
