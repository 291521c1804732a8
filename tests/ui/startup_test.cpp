// Start-up settings that come from the system: the application title and
// the decimal separator. Runs under a German locale (set by CTest), whose
// separator is a comma.

#include "application.h"
#include "services.h"

#include "calc/number_text.h"

#include <QEvent>
#include <QLocale>
#include <QTest>

using namespace ampsupply;

// QTest runs the slots in declaration order, so services_ is shared between them:
// startUpReadsTheSystemSeparator hands it to the application, and localeChangeReadsItAgain only
// passes because of that earlier hand-over.
class TestStartUp : public QObject {
    Q_OBJECT

    // Kept by the application from the first test on.
    Services services_;

private slots:
    // Each row pairs a program file name with the expected title: the name is cut at its first
    // point, its first character keeps its case and the rest is lowered, so "Calc.Tool.exe" gives
    // "Calc" and "aMPSUPPLY" gives "ampsupply".
    void title_data() {
        QTest::addColumn<QString>("programFile");
        QTest::addColumn<QString>("title");
        QTest::newRow("capitals") << "CALC.EXE"
                                  << "Calc";
        QTest::newRow("cut at the first point") << "Calc.Tool.exe"
                                                << "Calc";
        QTest::newRow("renamed") << "Tool.Box.exe"
                                 << "Tool";
        QTest::newRow("no point") << "ampsupply"
                                  << "ampsupply";
        QTest::newRow("first keeps its case") << "aMPSUPPLY"
                                              << "ampsupply";
        QTest::newRow("Cyrillic") << QString::fromUtf8("РАСЧЕТ.EXE") << QString::fromUtf8("Расчет");
    }
    void title() {
        QFETCH(QString, programFile);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitleOf(programFile), title);
    }

    // The expected separator is a plain char, so each row checks what DecimalSeparatorOf narrows
    // the locale's decimal point to.
    void separatorOfLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<char>("separator");
        QTest::newRow("C") << QLocale::c() << '.';
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << '.';
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << ',';
        // The Arabic separator is not ASCII: the point stands in for it.
        QTest::newRow("Arabic") << QLocale(QLocale::Arabic, QLocale::Egypt) << '.';
    }
    void separatorOfLocale() {
        QFETCH(QLocale, locale);
        QFETCH(char, separator);
        QCOMPARE(DecimalSeparatorOf(locale), separator);
    }

    void startUpReadsTheSystemSeparator() {
        // Confirms that the German locale is really in force, without which the comma expected
        // below would not come from the system.
        QCOMPARE(QLocale::system().decimalPoint(), ",");
        QCOMPARE(ProgramServices().numberFormat.decimal_separator, ',');
        // A point is set first so that only KeepNumberFormat can turn it back into the system's
        // comma.
        services_.numberFormat = {'.'};
        static_cast<TApplication*>(qApp)->KeepNumberFormat(services_.numberFormat);
        QCOMPARE(services_.numberFormat.decimal_separator, ',');
    }

    void localeChangeReadsItAgain() {
        services_.numberFormat = {'.'};
        // The format is reset to a point again, so the comma checked afterwards can only come from
        // the application re-reading the system on the LocaleChange event.
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(services_.numberFormat.decimal_separator, ',');
    }
};

int main(int argc, char** argv) {
    // Made before the test object runs, so that qApp exists when the slots cast it to
    // TApplication.
    TApplication application(argc, argv);
    TestStartUp test;
    return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
