#include "Unit2.h"

#include "accessibility.h"
#include "calc/outcome.h"
#include "calc/result_rows.h"
#include "circuit_picture_interface.h"
#include "error_guard.h"
#include "look.h"
#include "report/report_writer.h"
#include "results_page_actions.h"
#include "services.h"
#include "window_note.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <array>
#include <string>

using namespace ampsupply;

namespace {

constexpr QRect Form2Place{350, 168, 575, 470};
constexpr QSize CircuitSize{279, 176};

// Where each value of ResultRows stands in its group box: the caption's
// one or two labels, then the value's label of fixed size.
struct ValuePlace {
    const char* value;
    const char* captionEn;
    QPoint captionEnAt;
    const char* captionRu; // nullptr: a caption of one line
    QPoint captionRuAt;
    QRect geometry;
};
constexpr std::array<ValuePlace, ResultRows.size()> ValuePlaces{{
    {"Label24", "Label22", {24, 56}, "Label23", {24, 72}, {144, 64, 57, 17}},
    {"Label27", "Label25", {24, 112}, "Label26", {24, 128}, {144, 120, 65, 17}},
    {"Label15", "Label10", {8, 32}, nullptr, {}, {120, 32, 73, 17}},
    {"Label16", "Label11", {8, 72}, nullptr, {}, {120, 72, 65, 17}},
    {"Label17", "Label13", {8, 104}, "Label14", {8, 120}, {120, 112, 65, 17}},
    {"Label29", "Label6", {24, 216}, nullptr, {}, {104, 216, 185, 13}},
    {"Label31", "Label8", {24, 248}, nullptr, {}, {104, 248, 185, 13}},
}};

constexpr bool PlacesFollowTheRows() {
    for (std::size_t i = 0; i < ResultRows.size(); ++i)
        if (ValuePlaces[i].value == nullptr || ResultRows[i].control != ValuePlaces[i].value)
            return false;
    return true;
}
static_assert(PlacesFollowTheRows(), "one place per row of ResultRows, in its order");

// A value's caption as a screen reader says it with the value.
QString SpokenCaption(const ResultRow& row) {
    const ResultGroupRow& group = RowOf(row.group);
    const std::string caption = WindowCaption(row);
    return Text(group.namedWithTitle ? BilingualTitle(row.group) + ", " + caption : caption);
}

} // namespace

TForm2::TForm2(const Services& services, QWidget* parent) : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("Form2"));
    MakeFixedWindow(*this, Text("Results / Результаты"), Form2Place);

    QGroupBox* groupBox1 = AddGroup(this, ResultGroup::Supply, {16, 8, 297, 449});
    Image1 = new QLabel(groupBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(QPoint(8, 24), CircuitSize));
    // The picture told in words, for those who cannot see it.
    Image1->setAccessibleName(Text("Circuit of the supply / Схема источника питания"));
    Image1->setAccessibleDescription(
        Text("The mains transformer has two equal secondary windings U2 in series with the centre "
             "tap to earth. A bridge of four diodes rectifies them; C1 lies between the + rail and "
             "earth, C2 between earth and the - rail, each giving Usource for one arm. / Сетевой "
             "трансформатор с двумя одинаковыми вторичными обмотками U2, соединенными "
             "последовательно, средняя точка на земле; мост из четырех диодов; C1 между плюсом и "
             "землей, C2 между землей и минусом, каждое плечо дает Usource."));
    AddValues(groupBox1, ResultGroup::Supply);
    AddValues(AddGroup(groupBox1, ResultGroup::Diodes, {16, 288, 257, 145}), ResultGroup::Diodes);
    AddValues(AddGroup(this, ResultGroup::Amplifier, {336, 48, 217, 177}), ResultGroup::Amplifier);

    Button2 = AddButton(this, "Button2", {336, 328, 217, 33}, "Save", SansFont(19));
    // In the gap between Save and Close, which stay where they were.
    Button3 = AddButton(this, "Button3", {336, 368, 217, 33}, "Check / Проверка", SansFont(19));
    Button1 = AddButton(this, "Button1", {336, 408, 217, 49}, "Close", SansFont(19));
    // The group boxes take no focus, so the keyboard order is Close, Save, Check.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    Button1->setFocus();

    ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    PageActions = new ResultsPageActions(*this, *Button3, services);
    // Between the page's buttons and Save, so that no control of the design
    // moves.
    ButtonParts =
        AddButton(this, "ButtonParts", {336, 292, 217, 30}, "Parts / Детали", SansFont(13));
    ButtonParts->setToolTip(
        Text("Standard parts to buy, checked with the supply check / "
             "Стандартные детали для покупки, проверенные проверкой источника"));
    ButtonParts->setFocusPolicy(Qt::StrongFocus);
    // The keyboard order: Close, Save, Check, Parts, then the page's buttons.
    setTabOrder(Button3, ButtonParts);
    ConnectGuarded(ButtonParts, &QPushButton::clicked, this, [this] { emit partsRequested(); });
    // Below the window's controls, across the window.
    LabelOutdated =
        new WindowNote(*this, "LabelOutdated", Text(OutdatedResultNote), QRect(16, 464, 543, 0));
}

QGroupBox* TForm2::AddGroup(QWidget* parent, ResultGroup group, const QRect& geometry) {
    return ::AddGroup(parent, std::string(RowOf(group).control).c_str(), geometry,
                      BilingualTitle(group).c_str());
}

void TForm2::AddValues(QWidget* group, ResultGroup which) {
    // Some captions mix look-alike Latin and Cyrillic letters; they stand
    // in the table as the original stores them.
    for (std::size_t i = 0; i < ResultRows.size(); ++i) {
        const ResultRow& row = ResultRows[i];
        const ValuePlace& place = ValuePlaces[i];
        if (row.group != which)
            continue;
        AddLabel(group, place.captionEn, place.captionEnAt, Text(row.windowEn));
        if (place.captionRu)
            AddLabel(group, place.captionRu, place.captionRuAt, Text(row.windowRu));
        Values[i] = AddFixedLabel(group, place.value, place.geometry, Text(row.initialText));
    }
}

void TForm2::ShowResults(const SolvedDesign& solved) {
    solved_ = solved;
    PageActions->Show(solved);
    const ResultTexts& texts = solved.texts;
    show();
    raise();
    activateWindow();
    // Each value is read with the captions beside it.
    for (std::size_t i = 0; i < ResultRows.size(); ++i)
        ShowValue(*Values[i], SpokenCaption(ResultRows[i]),
                  QString::fromStdString(texts.*ResultRows[i].text));
}

void TForm2::SetResultOutdated(bool outdated) {
    LabelOutdated->SetShown(outdated);
}

void TForm2::SetPageExtension(PageExtension extension) {
    PageActions->SetExtension(std::move(extension));
}

void TForm2::showEvent(QShowEvent* event) {
    // Drawn when first needed, so that start-up does not wait for it.
    if (Image1->pixmap().isNull())
        DrawCircuit();
    QWidget::showEvent(event);
}

void TForm2::DrawCircuit() {
    CircuitPicture& circuit = services_.circuit();
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(CircuitSize * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    circuit.Draw(painter, QRectF(QPointF(0, 0), QSizeF(CircuitSize)));
    painter.end();
    Image1->setPixmap(picture);
}

void TForm2::Button1Click() {
    hide();
}

void TForm2::Button2Click() {
    // The design shown, never the record as the main window holds it now.
    if (solved_)
        WriteReport(solved_->record, solved_->signalKind);
}

void TForm2::Button3Click() {
    emit checkRequested();
}
