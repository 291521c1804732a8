#include "placement.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

int FittedStart(int start, int length, int areaStart, int areaLength) {
    // Past the far edge first, then the near edge wins, for a frame too large.
    const int lastStart = areaStart + areaLength - length;
    return std::max(areaStart, std::min(start, lastStart));
}

// The frame around the window's client area. Known once the window manager
// has framed the window; before its first showing a window on X11 has none
// yet, and the frame of another visible window of the program stands in for
// it, since the window manager frames them alike.
QMargins FrameMargins(const QWidget& window) {
    if (const QWindow* handle = window.windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || !other->windowHandle())
            continue;
        if (const QMargins margins = other->windowHandle()->frameMargins(); !margins.isNull())
            return margins;
    }
    return {};
}

void FitIntoScreen(QWidget& window) {
    // pos() of a top-level window is the corner of its frame.
    const QMargins margins = FrameMargins(window);
    const QRect frame(window.pos(), window.size().grownBy(margins));
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QPoint fitted = FittedFramePosition(frame, screen->availableGeometry());
    if (fitted != frame.topLeft())
        window.move(fitted);
}

// Fits the window when it is shown, and again at the first move after that:
// the window manager's placement, which tells the frame's real size.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto& window = static_cast<QWidget&>(*watched);
        if (event->type() == QEvent::Show) {
            FitIntoScreen(window);
            awaitingFrame_ = true;
        } else if (event->type() == QEvent::Move && awaitingFrame_ && window.isVisible()) {
            awaitingFrame_ = false;
            FitIntoScreen(window);
        }
        return false;
    }

private:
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
