// What a screen reader hears: every control that takes the keyboard focus
// has a name holding the caption a sighted user reads beside it, no two
// fields of a window share one, the value labels are read with their
// captions, the banner and the no-operating-point note are announced when
// they appear, and Qt's own texts follow a Russian locale.

#include "window_test_support.h"

#include "accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

using namespace ampsupply;

namespace {

QList<QLabel*>& Announced() {
    static QList<QLabel*> announced;
    return announced;
}

QString NameOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The name and the texts of the labels a screen reader reads with it (a
// list's name is its chosen row; its caption comes by that relation).
QString NameAndLabelsOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QString heard = NameOf(widget);
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
        heard += " | " + label->text(QAccessible::Name);
    return heard;
}

// The caption a sighted user reads for a control: a button's own text, or
// the labels whose buddy it is.
QStringList CaptionsOf(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return {button->text().remove(u'&')};
    QStringList captions;
    for (QLabel* label : control->window()->findChildren<QLabel*>())
        if (label->buddy() == control)
            captions << label->text();
    return captions;
}

bool TakesFocus(QWidget* widget) {
    // A list's text part belongs to the list, which is named instead.
    if (qobject_cast<QComboBox*>(widget->parentWidget()))
        return false;
    return (widget->focusPolicy() & Qt::TabFocus) && !qobject_cast<QMenu*>(widget);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    ProgramFixture program;

private slots:
    void init() {
        program.Start();
        Announced().clear();
        SetAnnouncementListener([](QLabel& label) { Announced().append(&label); });
    }
    void cleanup() {
        SetAnnouncementListener({});
        program.Finish();
    }

    void everyFocusableControlIsNamedByItsCaption() {
        program.TypeAndApply(Example1());
        program.TypeAndCalculate(Example1());
        for (QWidget* window :
             QList<QWidget*>{&program.Form1(), &program.Form2(), &program.Form3()}) {
            QSet<QString> fieldNames;
            for (QWidget* control : window->findChildren<QWidget*>()) {
                // A list's pop-up is a window of its own.
                if (control->window() != window || !TakesFocus(control))
                    continue;
                const QString name = NameOf(control);
                const QString what = window->objectName() + "/" + control->objectName();
                QVERIFY2(!name.trimmed().isEmpty(), qPrintable(what));
                for (const QString& caption : CaptionsOf(control))
                    QVERIFY2(NameAndLabelsOf(control).contains(caption),
                             qPrintable(what + ": " + NameAndLabelsOf(control)));
                if (qobject_cast<QLineEdit*>(control)) {
                    // A field's own name holds its captions: it is what the
                    // reader says when the focus lands in it.
                    for (const QString& caption : CaptionsOf(control))
                        QVERIFY2(name.contains(caption), qPrintable(what + ": " + name));
                    QVERIFY2(!CaptionsOf(control).isEmpty(), qPrintable(what));
                    QVERIFY2(!fieldNames.contains(name), qPrintable(what + ": " + name));
                    fieldNames.insert(name);
                }
            }
        }
    }

    void fieldsAreNamedAndDescribedFromTheFieldTable() {
        QLineEdit* pout = program.Field("Edit2");
        QCOMPARE(NameOf(pout), QString::fromUtf8("Pout, W / Рвых, Вт"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pout);
        QVERIFY(accessible->text(QAccessible::Description).contains("5..500 W"));
        QCOMPARE(NameOf(program.Field("Edit7")),
                 QString::fromUtf8("Cf real, uF / Cфильтра реальн, мкФ"));
    }

    void valuesAreReadWithTheirCaptions() {
        program.TypeAndApply(Example1());
        program.TypeAndCalculate(Example1());
        QCOMPARE(NameOf(program.ResultLabel("Label24")),
                 QString::fromUtf8("Pmax pulse, W / Рмакс импульсн, Вт: 2 x 182"));
        QVERIFY(NameOf(program.ResultLabel("Label29")).startsWith("Transformator: 2 x 26"));
        QVERIFY(!program.Form2().findChild<QLabel*>("Image1")->accessibleDescription().isEmpty());
    }

    void bannerAndNoteAreAnnouncedWhenTheyAppear() {
        QLabel* banner = program.MainLabel("Label47");
        QCOMPARE(QAccessible::queryAccessibleInterface(banner)->role(), QAccessible::AlertMessage);
        Design outOfRange = Example1();
        outOfRange.Pout = "501";
        program.TypeAndApply(outOfRange);
        QVERIFY(banner->isVisible());
        QCOMPARE(Announced(), QList<QLabel*>{banner});

        // No operating point: the source below the transistors' drop.
        Design noPoint = Example1();
        noPoint.dUmin = "12";
        noPoint.UsourceReal = "10";
        program.TypeAndApply(noPoint);
        program.TypeAndCalculate(noPoint);
        QLabel* note = program.MainLabel("LabelNoPoint");
        QVERIFY(note->isVisible());
        QCOMPARE(Announced().last(), note);
        QCOMPARE(QAccessible::queryAccessibleInterface(note)->role(), QAccessible::AlertMessage);
        QVERIFY(NameOf(note).startsWith("No operating point"));
    }

    // The program's captions never change with the language; Qt's own texts
    // (here the context menu of a field) do, where Qt's translation exists.
    void qtTextsFollowTheLanguageWhereTranslated() {
        QTemporaryDir empty;
        QVERIFY(!LoadQtTranslation(*qApp, QLocale(QLocale::Russian), empty.path()));
        const QString installed =
            QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm";
        if (!QFileInfo::exists(installed))
            QSKIP("Qt's Russian translation is not installed (qt6-translations-l10n)");
        QCOMPARE(QLocale::system().language(), QLocale::Russian);
        std::unique_ptr<QMenu> menu(program.Field("Edit2")->createStandardContextMenu());
        QVERIFY(menu->actions().first()->text().startsWith(QString::fromUtf8("&Отменить")));
        QCOMPARE(program.MainButton("Button1")->text(), QString::fromUtf8("Apply / Применить"));
    }
};

AMPSUPPLY_WINDOW_TEST_MAIN(TestAccessibility)

#include "accessibility_test.moc"
