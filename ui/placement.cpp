#include "placement.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

int FittedStart(int start, int length, int areaStart, int areaLength) {
    // Past the far edge first, then the near edge wins, for a frame too large.
    const int lastStart = areaStart + areaLength - length;
    return std::max(areaStart, std::min(start, lastStart));
}

// The frame around a window's client area. The window manager tells it once
// it has framed the window; on X11 that is after the window is first shown,
// and until then the frame of another visible window of the program stands
// in for it, since the window manager frames them alike.
QMargins FrameMargins(const QWindow& window) {
    if (const QMargins margins = window.frameMargins(); !margins.isNull())
        return margins;
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        if (other == &window || !other->isVisible())
            continue;
        if (const QMargins margins = other->frameMargins(); !margins.isNull())
            return margins;
    }
    return {};
}

void FitIntoScreen(QWindow& window) {
    const QRect frame(window.framePosition(), window.size().grownBy(FrameMargins(window)));
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    QRect area = screen->availableGeometry();
    // At a fractional scale factor the frame's corner is rounded to whole
    // pixels of the device, which may carry it a pixel past the edge.
    const qreal ratio = window.devicePixelRatio();
    if (ratio != std::floor(ratio))
        area.adjust(0, 0, -1, -1);
    const QPoint fitted = FittedFramePosition(frame, area);
    // By the frame's corner, so the window manager puts the frame there.
    if (fitted != frame.topLeft())
        window.setFramePosition(fitted);
}

// Fits the window when it is shown, with the frame as far as it is known,
// and again at its first move once the window manager has framed it: the
// window manager's placement, which tells the frame's real size. A window
// that grows while it is shown is fitted again.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_)
            return false;
        if (event->type() == QEvent::Show) {
            // After the show is done: the widget places its native window as it shows it.
            QMetaObject::invokeMethod(this, &ScreenKeeper::Fit, Qt::QueuedConnection);
            awaitingFrame_ = true;
        } else if (event->type() == QEvent::Move && awaitingFrame_ && window_.isVisible() &&
                   Framed()) {
            awaitingFrame_ = false;
            Fit();
        } else if (event->type() == QEvent::Resize && window_.isVisible()) {
            Fit(); // a window that grows past the edge
        }
        return false;
    }

private:
    void Fit() {
        if (QWindow* native = window_.windowHandle())
            FitIntoScreen(*native);
    }
    bool Framed() const {
        const QWindow* native = window_.windowHandle();
        return native && !native->frameMargins().isNull();
    }

    QWidget& window_;
    bool awaitingFrame_ = false;
};

} // namespace

QPoint FittedFramePosition(const QRect& frame, const QRect& available) {
    return {FittedStart(frame.left(), frame.width(), available.left(), available.width()),
            FittedStart(frame.top(), frame.height(), available.top(), available.height())};
}

void KeepOnScreen(QWidget& window) {
    new ScreenKeeper(window);
}
