#include "help_pages.h"

#include "links.h"
#include "placement.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QUrl PageUrl(const QString& page) {
    return QUrl(QStringLiteral("qrc:/pages/") + page);
}

} // namespace

HelpPages::HelpPages(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HelpPages"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Help: check, sweeps, files, PDF / Справка: проверка, "
                                  "развертки, файлы, PDF"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpPage"));
    browser_->setAccessibleName(QStringLiteral("Help page / Страница справки"));
    // Links to the other help pages are followed here; any other opens in
    // the user's browser (the method page, written out first).
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { Follow(link); });
    auto* column = new QVBoxLayout(this);
    column->addWidget(browser_);
    // Escape closes it, as it does a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    QSize size(760, 680);
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() - QSize(16, 50));
    resize(size);
    KeepOnScreen(*this);
}

void HelpPages::ShowPage(const QString& page) {
    browser_->setSource(PageUrl(page));
    show();
    raise();
    activateWindow();
    browser_->setFocus();
}

QString HelpPages::Page() const {
    return QFileInfo(browser_->source().path()).fileName();
}

void HelpPages::Follow(const QUrl& link) {
    const QUrl resolved = browser_->source().resolved(link);
    const QString name = QFileInfo(resolved.path()).fileName();
    if (resolved.scheme() == QStringLiteral("qrc") && name.startsWith(QStringLiteral("help-"))) {
        browser_->setSource(resolved);
        return;
    }
    if (resolved.scheme() == QStringLiteral("qrc")) {
        // The method page at its configured address, if it has one.
        QUrl shipped = name == QStringLiteral("method.html")
                           ? ArticleAddress()
                           : PageAddress(QString(), name, ShippedPagesFolder());
        shipped.setFragment(resolved.fragment());
        OpenAddress(shipped);
        return;
    }
    OpenAddress(resolved);
}

void OfferHelp(QWidget& window, std::function<HelpPages&()> pages, std::function<QString()> page) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(
        key, &QShortcut::activated, &window,
        [pages = std::move(pages), page = std::move(page)] { pages().ShowPage(page()); });
}
