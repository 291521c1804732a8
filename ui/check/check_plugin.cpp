/*
 * Exports the check window as a Qt plugin whose factory builds a TCheckForm on the given host.
 * Programs that link the library get a function-local static factory instance instead.
 */
#include "check_plugin.h"

#include "check_window.h"

#include <QObject>

namespace {

// What QPluginLoader finds in the library.
class CheckPlugin : public QObject, public CheckWindowFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AMPSUPPLY_CHECK_WINDOW_IID)
    Q_INTERFACES(CheckWindowFactory)

public:
    std::unique_ptr<CheckWindow> Create(CheckWindowHost& host) override {
        return std::make_unique<TCheckForm>(host);
    }
};

} // namespace

// One instance per process, made on first call.
CheckWindowFactory& CheckWindowLibraryFactory() {
    static CheckPlugin plugin;
    return plugin;
}

#include "check_plugin.moc"
