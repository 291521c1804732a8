#include "Unit3.h"

#include "controls.h"
#include "error_guard.h"
#include "links.h"
#include "look.h"
#include "report/help_file.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>

using namespace ampsupply;

namespace {

constexpr QRect Form3Place{232, 168, 688, 469};

// The address as it stands on the link's hint and on the text's last line:
// one value for the click, the hint and the text.
QString ArticleCaption() {
    return AddressCaption(ArticleAddress());
}

// The help text as the window loads it: the shipped Russian text with the
// article's address as its last line, every line ended by "\n".
QString LoadedHelpText() {
    QFile shipped(QStringLiteral(":/help/help_ru.txt"));
    QString text;
    // Compiled into the program, so it is always there.
    if (shipped.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(shipped.readAll());
    return text + ArticleCaption() + u'\n';
}

// The English help (the page shows the same file), with the address as the
// Russian text ends.
QString EnglishHelpText() {
    QFile shipped(QStringLiteral(":/help/help_en.txt"));
    QString text;
    if (shipped.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(shipped.readAll());
    return text + ArticleCaption() + u'\n';
}

} // namespace

TForm3::TForm3(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form3"));
    MakeFixedWindow(*this, QStringLiteral("Help"), Form3Place);

    Button1 = AddButton(this, "Button1", {520, 424, 145, 33}, "Close", SansFont(16, true));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(Text("Help text / Текст справки"));
    Memo1->setGeometry(16, 16, 657, 401);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A word longer than the line is broken too, so nothing is ever hidden
    // to the right of a box without a horizontal scroll bar.
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab moves on to the next control, as in every other field of the program.
    Memo1->setTabChangesFocus(true);
    // Plain text only: what the user sees is what a save writes.
    Memo1->setPlainText(LoadedHelpText());
    // The load is not an edit the user could undo.
    Memo1->document()->clearUndoRedoStacks();

    // The English text in the Russian one's place, read only: the file
    // saved is the Russian text.
    MemoEnglish = new QPlainTextEdit(this);
    MemoEnglish->setObjectName(QStringLiteral("MemoEnglish"));
    MemoEnglish->setAccessibleName(QStringLiteral("Help text in English"));
    MemoEnglish->setGeometry(Memo1->geometry());
    MemoEnglish->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoEnglish->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoEnglish->setTabChangesFocus(true);
    MemoEnglish->setReadOnly(true);
    MemoEnglish->setPlainText(EnglishHelpText());
    MemoEnglish->hide();

    Button2 = AddButton(this, "Button2", {16, 424, 145, 33}, "Save to text file", font());
    LanguageButton = AddButton(this, "LanguageButton", {176, 424, 105, 33}, "English", font());
    LanguageButton->setAccessibleDescription(QStringLiteral(
        "Shows the help in English or in Russian / Справка по-английски или по-русски"));

    Label1 = AddLinkLabel(this, "Label1", Text("Подробнее об этом"));
    Label1->setGeometry(296, 432, 99, 13);
    Label1->setToolTip(ArticleCaption());
    Label1->setAccessibleDescription(
        QStringLiteral("The article on the method / Статья о методе: %1").arg(ArticleCaption()));

    // Close first, then the text, then Save; the window opens on Close.
    setTabOrder(Button1, Memo1);
    setTabOrder(Memo1, MemoEnglish);
    setTabOrder(MemoEnglish, Button2);
    setTabOrder(Button2, LanguageButton);
    Button1->setFocus();

    ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ConnectGuarded(Label1, &ClickLabel::clicked, this, [this] { Label1Click(); });
    ConnectGuarded(LanguageButton, &QPushButton::clicked, this, [this] { LanguageClick(); });
}

QString TForm3::HelpText() const {
    // The raw text, not toPlainText(), which would turn a typed no-break
    // space into a plain one; only the separators become line breaks.
    QString text = Memo1->document()->toRawText();
    for (QChar& character : text) {
        if (character == QChar::ParagraphSeparator || character == QChar::LineSeparator)
            character = u'\n';
    }
    return text;
}

void TForm3::Button1Click() {
    hide();
}

void TForm3::Button2Click() {
    SaveHelpText(HelpText().toStdString(), HelpFileName);
}

void TForm3::Label1Click() {
    OpenAddress(ArticleAddress());
}

void TForm3::LanguageClick() {
    const bool english = !MemoEnglish->isVisible();
    MemoEnglish->setVisible(english);
    Memo1->setVisible(!english);
    LanguageButton->setText(english ? Text("Русский") : QStringLiteral("English"));
}
