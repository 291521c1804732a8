// The smallest Qt Widgets program that shows a window: the yardstick for
// AmpSupply's start-up.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(678, 540);
    window.setWindowTitle("Minimal Qt window");
    window.show();
    return app.exec();
}
