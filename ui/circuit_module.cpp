// The circuit picture module: a plug-in of the program, loaded at the first
// drawing of the circuit, so that Qt SVG is not loaded at start-up. The
// picture itself is compiled into the program (ui/CMakeLists.txt).

#include "circuit_picture_interface.h"

#include <QObject>
#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

namespace {

class CircuitPlugin : public QObject, public CircuitPicture {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AMPSUPPLY_CIRCUIT_MODULE_IID)
    Q_INTERFACES(CircuitPicture)

public:
    void Draw(QPainter& painter, const QRectF& area) override {
        QSvgRenderer circuit(QStringLiteral(":/circuit.svg"));
        circuit.render(&painter, area);
    }
};

} // namespace

#include "circuit_module.moc"
