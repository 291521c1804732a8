#include "parts_plugin.h"

#include "parts_window.h"

#include <QObject>

namespace {

// What QPluginLoader finds in the library.
class PartsPlugin : public QObject, public PartsWindowFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AMPSUPPLY_PARTS_WINDOW_IID)
    Q_INTERFACES(PartsWindowFactory)

public:
    std::unique_ptr<PartsWindow> Create(PartsWindowHost& host) override {
        return std::make_unique<TPartsForm>(host);
    }
};

} // namespace

PartsWindowFactory& PartsWindowLibraryFactory() {
    static PartsPlugin plugin;
    return plugin;
}

#include "parts_plugin.moc"
