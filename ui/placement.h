#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// The windows keep the places of the 96-dpi design where those fit on the
// screen. On a small screen, or with a scale factor that makes the windows
// larger, a designed place may put part of a window past the screen's edge;
// the window is then moved just far enough to lie inside the screen's
// available area, its frame included.

// The top-left corner for a window frame: the frame's own corner when the
// whole frame lies inside the available area; otherwise the nearest corner
// that puts it inside. A frame larger than the area is put at the area's
// top or left edge, so that its title bar stays reachable.
QPoint FittedFramePosition(const QRect& frame, const QRect& available);

// Fits the top-level window into the available area of its screen each time
// it is shown or grows, and once more when the window manager's frame
// becomes known.
// A place that fits is left as it is; a window the user moves is not moved back
// until it is shown again.
void KeepOnScreen(QWidget& window);
