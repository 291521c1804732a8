#include "look.h"

#include "controls.h"
#include "placement.h"
#include "sim/curve_palette.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The first of the families that is installed, alone: the family Qt picks
// from the whole list, without the search for the missing families'
// fallbacks that each new size or weight repeats (a fontconfig sort of all
// fonts each, the largest part of the main window's making). The whole list
// when none is installed, for Qt to fall back from. Settled once per run.
QStringList InstalledFirst(const QStringList& families) {
    // By the installed names, as Qt matches a list (no aliases).
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return {family};
    }
    return families;
}

} // namespace

QFont SansFont(int pixelSize, bool bold) {
    // Free fonts with the metrics of Arial come closest to the narrow
    // original; DejaVu Sans, the usual default, is much wider and would cut
    // the texts of the fixed-size labels.
    static const QStringList families =
        InstalledFirst({"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans",
                        "Arimo", "Nimbus Sans", "Helvetica"});
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont CourierFont(int pixelSize) {
    static const QStringList families =
        InstalledFirst({"Courier", "Courier New", "Liberation Mono", "Cousine", "Nimbus Mono PS",
                        "DejaVu Sans Mono"});
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}

void FitRowsToTextPart(QComboBox& list) {
    // The text part's room: the list's edit field without the text margins,
    // the two pixels QLineEdit keeps on each side, and a pixel for the cursor.
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    option.frame = list.hasFrame();
    const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, &list);
    const QMargins margins = list.lineEdit() ? list.lineEdit()->textMargins() : QMargins();
    const int room = field.width() - margins.left() - margins.right() - 2 * 2 - 1;
    const auto widestRow = [&list](const QFont& font) {
        const QFontMetrics metrics(font);
        int widest = 0;
        for (int row = 0; row < list.count(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(list.itemText(row)));
        return widest;
    };

    QFont font = list.font();
    for (int stretch = 99; widestRow(font) > room && stretch >= 75; --stretch)
        font.setStretch(stretch);
    for (int size = font.pixelSize() - 1; widestRow(font) > room && size >= 8; --size)
        font.setPixelSize(size);
    list.setFont(font);
}

QColor WindowColour() {
    return QApplication::palette().color(QPalette::Base);
}

void SetFieldColour(QLineEdit& field, const QColor& colour) {
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, colour);
    const QColor themeText = QApplication::palette().color(QPalette::Text);
    if (colour == WindowColour())
        palette.setColor(QPalette::Text, themeText);
    else
        palette.setColor(QPalette::Text, colour.lightness() < 128 ? Qt::white : Qt::black);
    field.setPalette(palette);
}

bool IsDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

double ContrastRatio(const QColor& one, const QColor& other) {
    // WCAG 2, as the core reckons it for the charts' palette.
    const auto rgb = [](const QColor& colour) {
        return ampsupply::Rgb{static_cast<std::uint8_t>(colour.red()),
                              static_cast<std::uint8_t>(colour.green()),
                              static_cast<std::uint8_t>(colour.blue())};
    };
    return ampsupply::ContrastRatio(rgb(one), rgb(other));
}

QColor CaptionColour(const QColor& designed, const QPalette& palette) {
    if (!IsDark(palette))
        return designed;
    // The design's hue and saturation, lightened from 75 % until the text
    // reads on the window colour at WCAG's 4.5 : 1 for normal text.
    const QColor window = palette.color(QPalette::Window);
    QColor shade;
    for (float lightness = 0.75f; lightness <= 1.0f; lightness += 0.05f) {
        shade = QColor::fromHslF(designed.hslHueF(), designed.hslSaturationF(), lightness);
        if (ContrastRatio(shade, window) >= 4.5)
            break;
    }
    return shade;
}

namespace {

// Keeps a label's text in its caption colour through palette changes.
class CaptionColourKeeper : public QObject {
public:
    CaptionColourKeeper(QLabel& label, const QColor& designed)
        : QObject(&label), label_(label), designed_(designed) {
        Apply();
        label.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &label_ && event->type() == QEvent::PaletteChange && !applying_)
            Apply();
        return false;
    }

private:
    void Apply() {
        applying_ = true;
        // The window colour is inherited from the window, the text colour is ours.
        QPalette palette = label_.palette();
        palette.setColor(QPalette::WindowText, CaptionColour(designed_, palette));
        label_.setPalette(palette);
        applying_ = false;
    }

    QLabel& label_;
    const QColor designed_;
    bool applying_ = false;
};

} // namespace

void SetCaptionColour(QLabel& label, const QColor& designed) {
    new CaptionColourKeeper(label, designed);
}

namespace {

// A picture compiled into the program, read by Qt's own PNG reader. An icon
// made from the file name would first ask every installed image plug-in
// whether it reads the file, loading each of them (and a JPEG library)
// before the main window could be shown. Each picture is read once and
// kept in Qt's pixmap cache for every window and the program icon.
QPixmap CompiledPng(const QString& path) {
    QPixmap picture;
    if (QPixmapCache::find(path, &picture))
        return picture;
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    picture = QPixmap::fromImage(reader.read());
    QPixmapCache::insert(path, picture);
    return picture;
}

} // namespace

QIcon WindowIcon() {
    QIcon icon;
    icon.addPixmap(CompiledPng(QStringLiteral(":/icons/ampsupply-16.png")));
    icon.addPixmap(CompiledPng(QStringLiteral(":/icons/ampsupply-32.png")));
    return icon;
}

QIcon ProgramIcon() {
    return QIcon(CompiledPng(QStringLiteral(":/icons/ampsupply-32.png")));
}

void MakeFixedWindow(QWidget& window, const QString& caption, const QRect& placeAndClientSize) {
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(caption);
    window.setWindowIcon(WindowIcon());
    window.setFont(SansFont(11));
    window.move(placeAndClientSize.topLeft());
    KeepFixedSizeOnScreen(window, placeAndClientSize.size());
}

QLabel* AddLabel(QWidget* parent, const char* name, QPoint place, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(place);
    label->adjustSize();
    return label;
}

QLabel* AddFixedLabel(QWidget* parent, const char* name, const QRect& geometry,
                      const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(false);
    label->setGeometry(geometry);
    return label;
}

QGroupBox* AddGroup(QWidget* parent, const char* name, const QRect& geometry, const char* caption) {
    auto* group = new QGroupBox(Text(caption), parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(geometry);
    return group;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QRect& geometry,
                       const char* caption, const QFont& font) {
    auto* button = new QPushButton(Text(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFont(font);
    button->setAutoDefault(true);
    return button;
}

ClickLabel* AddLinkLabel(QWidget* parent, const char* name, const QString& text) {
    auto* link = new ClickLabel(parent);
    link->setObjectName(QString::fromLatin1(name));
    link->setTextFormat(Qt::PlainText);
    link->setText(text);
    QFont font = parent->font();
    font.setUnderline(true);
    link->setFont(font);
    SetCaptionColour(*link, clBlue);
    return link;
}
