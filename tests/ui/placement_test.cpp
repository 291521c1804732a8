// The windows' places on the screen. CTest runs this program on a screen
// where every window fits at its designed place, on a smaller one, and at
// scale factors that make the windows larger than they fit or larger than
// the screen: a designed place that fits is kept, any other gives way to one
// inside the screen's available area, the window's frame included; a window
// larger than the area shows its controls in a scroll area.

#include "window_test_support.h"

#include "calc/number_text.h"
#include "check_link.h"
#include "placement.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

using namespace ampsupply;

namespace {

// One axis of a shown window: at its designed start where it fits, else
// inside the area, or at the area's start when it is longer than the area.
// At a fractional scale factor places are rounded to whole device pixels,
// which moves them by up to a pixel of the window's own.
void CheckAxis(const char* axis, int start, int length, int designed, int areaStart, int areaLength,
               int rounding) {
    const int areaEnd = areaStart + areaLength;
    const QByteArray where = QByteArray(axis) + " " + QByteArray::number(start) + " + " +
                             QByteArray::number(length) + " in " + QByteArray::number(areaStart) +
                             ".." + QByteArray::number(areaEnd);
    if (designed >= areaStart && designed + length <= areaEnd)
        QVERIFY2(std::abs(start - designed) <= rounding,
                 where + ", designed " + QByteArray::number(designed));
    else if (length <= areaLength)
        QVERIFY2(start >= areaStart && start + length <= areaEnd + rounding, where);
    else
        QVERIFY2(std::abs(start - areaStart) <= rounding, where);
}

} // namespace

class TestPlacement : public QObject {
    Q_OBJECT

    ProgramFixture program;

private slots:
    void init() { program.Start(); }
    void cleanup() { program.Finish(); }

    void fittedFramePosition_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("fitted");
        // The available area is 100, 50, 800 x 600: x 100..899, y 50..649.
        QTest::newRow("inside") << QRect(200, 100, 300, 200) << QPoint(200, 100);
        QTest::newRow("touching every edge") << QRect(100, 50, 800, 600) << QPoint(100, 50);
        QTest::newRow("past the right edge") << QRect(700, 100, 300, 200) << QPoint(600, 100);
        QTest::newRow("past the bottom edge") << QRect(200, 500, 300, 200) << QPoint(200, 450);
        QTest::newRow("before the left and top edges")
            << QRect(-20, 0, 300, 200) << QPoint(100, 50);
        QTest::newRow("wider than the area") << QRect(300, 100, 900, 200) << QPoint(100, 100);
        QTest::newRow("taller than the area") << QRect(200, 300, 300, 700) << QPoint(200, 50);
    }
    void fittedFramePosition() {
        QFETCH(QRect, frame);
        QFETCH(QPoint, fitted);
        QCOMPARE(FittedFramePosition(frame, QRect(100, 50, 800, 600)), fitted);
    }

    void scrolledClientSize_data() {
        QTest::addColumn<QSize>("designed");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("client");
        // Scroll bars 10 pixels wide.
        QTest::newRow("fits") << QSize(600, 500) << QSize(640, 500) << QSize(600, 500);
        QTest::newRow("too tall: a bar beside")
            << QSize(600, 540) << QSize(640, 500) << QSize(610, 500);
        QTest::newRow("too wide: a bar below")
            << QSize(680, 400) << QSize(640, 500) << QSize(640, 410);
        QTest::newRow("too tall, and too wide with the bar beside")
            << QSize(635, 540) << QSize(640, 500) << QSize(640, 500);
        QTest::newRow("too wide, and too tall with the bar below")
            << QSize(680, 495) << QSize(640, 500) << QSize(640, 500);
        QTest::newRow("both") << QSize(678, 540) << QSize(640, 500) << QSize(640, 500);
    }
    void scrolledClientSize() {
        QFETCH(QSize, designed);
        QFETCH(QSize, room);
        QFETCH(QSize, client);
        QCOMPARE(ScrolledClientSize(designed, room, 10), client);
    }

    // Each window as the user brings it up: the main window at start or grown
    // by a note, the results by Calculate, the help by the Help button.
    void windowsStayOnTheScreen_data() { Windows(); }
    void windowsStayOnTheScreen() {
        QFETCH(QString, window);
        QFETCH(QPoint, designed);
        QWidget* shown = BringUp(window);
        QVERIFY(shown);

        const QRect frame = shown->frameGeometry();
        QVERIFY(frame.size() != shown->size()); // the frame is counted
        const QRect area = shown->screen()->availableGeometry();
        const int rounding = Rounding(*shown);
        CheckAxis("x", frame.x(), frame.width(), designed.x(), area.x(), area.width(), rounding);
        CheckAxis("y", frame.y(), frame.height(), designed.y(), area.y(), area.height(), rounding);
    }

    // The windows of fixed size: at their designed size where the screen's
    // available area holds it with the frame, and nothing else changes;
    // otherwise inside the area, their controls at the designed size in a
    // scroll area, each brought into view when it takes the focus.
    void fixedWindowsFitOrScroll_data() { Windows(); }
    void fixedWindowsFitOrScroll() {
        QFETCH(QString, window);
        QFETCH(QSize, size);
        QWidget* shown = BringUp(window);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowActive(shown));
        const QSize designed = DesignedSize(*shown);
        if (window != "Form1 with the note")
            QCOMPARE(designed, size);
        else
            QVERIFY(designed.height() > size.height());

        const QRect frame = shown->frameGeometry();
        const QRect client = shown->geometry();
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        const QRect area = shown->screen()->availableGeometry();
        const int rounding = Rounding(*shown);
        const QSize room = area.size().shrunkBy(margins) - QSize(rounding, rounding);
        auto* scroll = shown->findChild<QScrollArea*>();
        if (designed.width() <= room.width() && designed.height() <= room.height()) {
            QCOMPARE(shown->size(), designed);
            QVERIFY(!scroll);
            return;
        }
        QVERIFY(scroll);
        QVERIFY2(frame.width() <= area.width() + rounding &&
                     frame.height() <= area.height() + rounding,
                 qPrintable(QString("%1 x %2").arg(frame.width()).arg(frame.height())));
        QCOMPARE(scroll->geometry(), shown->rect());
        QCOMPARE(scroll->widget()->size(), designed);
        for (QPushButton* button : scroll->widget()->findChildren<QPushButton*>()) {
            if (!button->isVisibleTo(shown) || !button->isEnabled())
                continue;
            button->setFocus(Qt::TabFocusReason);
            const QRect seen(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
            QVERIFY2(scroll->viewport()->rect().contains(seen), qPrintable(button->objectName()));
        }
    }

    // The main window's keyboard order is the designed one, in a scroll area
    // too: that of a main window never shown, and so never scrolled.
    void keyboardOrderStays() {
        TForm1 unshown(program.Provided().numberFormat);
        QMenu files;
        unshown.AddFileMenu(&files);
        const auto order = [](QWidget& window) {
            QStringList names;
            for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
                if (w->focusPolicy() & Qt::TabFocus)
                    names << w->objectName();
            }
            return names;
        };
        QCOMPARE(order(program.Form1()), order(unshown));
    }

    // The help pages open inside the screen's free area too.
    void helpPagesFitTheScreen() {
        HelpPages& pages = program.Pages();
        pages.ShowPage(QString::fromLatin1(kCheckHelpPage));
        QVERIFY(QTest::qWaitForWindowExposed(&pages));
        QCoreApplication::processEvents(); // the fit comes back as an event
        const QRect area = pages.screen()->availableGeometry();
        const int rounding =
            pages.devicePixelRatio() == std::floor(pages.devicePixelRatio()) ? 0 : 1;
        QVERIFY(pages.frameGeometry()
                    .adjusted(rounding, rounding, -rounding, -rounding)
                    .intersected(area) ==
                pages.frameGeometry().adjusted(rounding, rounding, -rounding, -rounding));
    }

    // The check window opens inside the screen's free area and may be made
    // smaller still: its pages scroll. Each parameter's caption has the
    // room its two lines need.
    void checkWindowFitsTheScreen() {
        program.TypeAndApply(Example1());
        program.TypeAndCalculate(Example1());
        QTest::mouseClick(program.ResultButton("Button3"), Qt::LeftButton);
        QWidget* check = program.Check().Window();
        QVERIFY(check);
        QVERIFY(QTest::qWaitForWindowExposed(check));
        QCoreApplication::processEvents(); // the fit comes back as an event
        const QRect area = check->screen()->availableGeometry();
        const QRect frame = check->frameGeometry();
        const qreal ratio = check->devicePixelRatio();
        const int rounding = ratio == std::floor(ratio) ? 0 : 1;
        const auto where = [&] {
            return QByteArray("frame ") + QByteArray::number(frame.width()) + "x" +
                   QByteArray::number(frame.height()) + "+" + QByteArray::number(frame.x()) + "+" +
                   QByteArray::number(frame.y()) + " in " + QByteArray::number(area.width()) + "x" +
                   QByteArray::number(area.height());
        };
        QVERIFY2(frame.left() >= area.left() - rounding && frame.top() >= area.top() - rounding &&
                     frame.right() <= area.right() + rounding &&
                     frame.bottom() <= area.bottom() + rounding,
                 where());
        const QSize least = check->minimumSizeHint().expandedTo(check->minimumSize());
        QVERIFY2(least.width() <= area.width() / 2 && least.height() <= area.height() / 2,
                 QByteArray::number(least.width()) + "x" + QByteArray::number(least.height()));
        // On a screen 1280 wide the check's page needs no sideways scroll:
        // no long entry of a list pushes the chart off the window.
        const auto* scroll = check->findChild<QScrollArea*>(QStringLiteral("checkPageScroll"));
        QVERIFY(scroll);
        if (area.width() >= 1280)
            QVERIFY2(scroll->horizontalScrollBar()->maximum() == 0,
                     QByteArray::number(scroll->widget()->minimumSizeHint().width()) + " in " +
                         QByteArray::number(scroll->viewport()->width()));
        for (QLabel* caption : check->findChildren<QLabel*>()) {
            if (!caption->objectName().endsWith("Caption") || !caption->isVisible())
                continue;
            QVERIFY2(caption->height() >= caption->sizeHint().height() &&
                         caption->width() >= caption->sizeHint().width(),
                     qPrintable(caption->objectName()));
        }
    }

private:
    static void Windows() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("designed");
        QTest::addColumn<QSize>("size");
        QTest::newRow("main window") << "Form1" << QPoint(195, 107) << QSize(678, 540);
        QTest::newRow("main window grown by the note of a Calculate without operating point")
            << "Form1 with the note" << QPoint(195, 107) << QSize(678, 540);
        QTest::newRow("results window") << "Form2" << QPoint(350, 168) << QSize(575, 470);
        QTest::newRow("help window") << "Form3" << QPoint(232, 168) << QSize(688, 469);
    }

    // At a fractional scale factor places are rounded to whole device
    // pixels, which moves them by up to a pixel of the window's own.
    static int Rounding(const QWidget& window) {
        const qreal ratio = window.devicePixelRatio();
        return ratio == std::floor(ratio) ? 0 : 1;
    }

    QWidget* BringUp(const QString& window) {
        QWidget* shown = &program.Form1();
        if (window == "Form1 with the note") {
            Design design = Example1();
            design.dUmin = "12";
            design.UsourceReal = "10"; // below dUmin: no operating point
            program.TypeAndApply(design);
            program.TypeAndCalculate(design);
            if (!program.MainLabel("LabelNoPoint")->isVisible())
                return nullptr;
            QCoreApplication::processEvents(); // the growth comes back as an event
        } else if (window == "Form2") {
            program.TypeAndApply(Example1());
            program.TypeAndCalculate(Example1());
            shown = &program.Form2();
        } else if (window == "Form3") {
            QTest::mouseClick(program.MainButton("Button4"), Qt::LeftButton);
            shown = &program.Form3();
        }
        return QTest::qWaitForWindowExposed(shown) ? shown : nullptr;
    }
};

AMPSUPPLY_WINDOW_TEST_MAIN(TestPlacement)
#include "placement_test.moc"
