// The links to the shipped pages: the pages are written out to the user's
// cache folder, whole and with the stylesheet they link to, before the
// desktop is asked to open one; the address that the links and the help
// text show is in that folder, whatever the working folder; a configured
// web address is opened as it stands.

#include "window_test_support.h"

#include "links.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The shipped pages that differ from their compiled-in originals, or are missing.
QStringList PagesNotWrittenOut(const QString& folder) {
    QStringList differing;
    const QDir compiled(QStringLiteral(":/pages"));
    for (const QString& name : compiled.entryList(QDir::Files))
        if (Contents(QDir(folder).filePath(name)) != Contents(compiled.filePath(name)))
            differing << name;
    return differing;
}

} // namespace

// Stands in for the desktop: notes each address it is asked to open and
// which shipped pages were not (yet) written out at that moment.
class Desktop : public QObject {
    Q_OBJECT

public:
    explicit Desktop(QString pagesFolder) : pagesFolder_(std::move(pagesFolder)) {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
    }
    ~Desktop() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;
    QStringList notWrittenOut;

public slots:
    void open(const QUrl& url) {
        opened << url;
        notWrittenOut = PagesNotWrittenOut(pagesFolder_);
    }

private:
    QString pagesFolder_;
};

class TestLinks : public QObject {
    Q_OBJECT

    ProgramFixture program;

    QString PagesFolder() const { return program.CacheFolder() + "/ampsupply/pages"; }

private slots:
    void init() { program.Start(); }
    void cleanup() { program.Finish(); }

    void pageAddress_data() {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QUrl>("address");
        QTest::newRow("none: the shipped page")
            << "" << QUrl::fromLocalFile("/home/u/.cache/ampsupply/pages/index.html");
        QTest::newRow("web address")
            << "https://example.org/amp/index.html" << QUrl("https://example.org/amp/index.html");
        QTest::newRow("web address without its scheme")
            << "example.org/amp" << QUrl("http://example.org/amp");
    }
    void pageAddress() {
        QFETCH(QString, configured);
        QFETCH(QUrl, address);
        QCOMPARE(PageAddress(configured, "index.html", "/home/u/.cache/ampsupply/pages"), address);
    }

    // Before: what the cache folder holds when the link is clicked.
    void pagesAreWrittenOutBeforeTheyOpen_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("before");
        QTest::newRow("home page") << "Form1"
                                   << "Label14"
                                   << "index.html"
                                   << "nothing";
        QTest::newRow("article") << "Form3"
                                 << "Label1"
                                 << "method.html"
                                 << "nothing";
        QTest::newRow("home page over edited copies") << "Form1"
                                                      << "Label14"
                                                      << "index.html"
                                                      << "edited copies";
        QTest::newRow("article, cache folder blocked by a file") << "Form3"
                                                                 << "Label1"
                                                                 << "method.html"
                                                                 << "a file in the way";
    }
    void pagesAreWrittenOutBeforeTheyOpen() {
        QFETCH(QString, window);
        QFETCH(QString, link);
        QFETCH(QString, page);
        QFETCH(QString, before);
        if (before == "edited copies") {
            QVERIFY(QDir().mkpath(PagesFolder()));
            for (const char* name : {"index.html", "style.css"}) {
                QFile copy(QDir(PagesFolder()).filePath(name));
                QVERIFY(copy.open(QIODevice::WriteOnly));
                copy.write("<p>an older page</p>");
            }
        } else if (before == "a file in the way") {
            QVERIFY(QDir().mkpath(program.CacheFolder()));
            QFile inTheWay(program.CacheFolder() + "/ampsupply");
            QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        }
        QWidget* shown = &program.Form1();
        if (window == "Form3") {
            QTest::mouseClick(program.MainButton("Button4"), Qt::LeftButton);
            shown = &program.Form3();
        }

        Desktop desktop(PagesFolder());
        QTest::mouseClick(shown->findChild<QLabel*>(link), Qt::LeftButton, {}, QPoint(5, 5));

        // Asked to open all the same, as for any address; nothing is reported.
        const QUrl address = QUrl::fromLocalFile(QDir(PagesFolder()).filePath(page));
        QCOMPARE(desktop.opened, QList<QUrl>{address});
        if (before == "a file in the way")
            QVERIFY(!QFile::exists(address.toLocalFile()));
        else
            QCOMPARE(desktop.notWrittenOut, QStringList());
    }

    // The address on the link, its hint and the help text's last line: the
    // cache folder's, the same when the windows are made in another folder.
    void addressIsThatOfTheCacheFolder() {
        const QString home = QDir(PagesFolder()).filePath("index.html");
        const QString article = QDir(PagesFolder()).filePath("method.html");
        // A long address is shortened on the link, and whole on its hint.
        const QLabel* homeLink = program.Form1().findChild<QLabel*>("Label14");
        QCOMPARE(homeLink->toolTip().isEmpty() ? homeLink->text() : homeLink->toolTip(), home);
        const QString text = program.Form3().findChild<QPlainTextEdit*>("Memo1")->toPlainText();
        QCOMPARE(text.split(u'\n', Qt::SkipEmptyParts).last(), article);
        QCOMPARE(program.Form3().findChild<QLabel*>("Label1")->toolTip(), article);

        QVERIFY(QDir::setCurrent(QDir::rootPath()));
        TForm3 madeElsewhere;
        QCOMPARE(madeElsewhere.findChild<QLabel*>("Label1")->toolTip(), article);
        QVERIFY(QDir::setCurrent(program.Folder()));
    }
};

AMPSUPPLY_WINDOW_TEST_MAIN(TestLinks)
#include "links_test.moc"
