#include "links.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#ifndef AMPSUPPLY_HOME_URL
#define AMPSUPPLY_HOME_URL ""
#endif
#ifndef AMPSUPPLY_ARTICLE_URL
#define AMPSUPPLY_ARTICLE_URL ""
#endif

namespace {

// The shipped pages as compiled in (ui/CMakeLists.txt).
const QString CompiledPages = QStringLiteral(":/pages");

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QUrl PageAddress(const QString& configured, const QString& page, const QString& pagesFolder) {
    if (!configured.isEmpty())
        return QUrl::fromUserInput(configured);
    return QUrl::fromLocalFile(QDir(pagesFolder).filePath(page));
}

QString ShippedPagesFolder() {
    // The user's cache, not the program's folder or the working folder: the
    // address is the same however the program was started. Without a home
    // folder, the temporary folder serves.
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::tempPath();
    return QDir::cleanPath(cache + QStringLiteral("/ampsupply/pages"));
}

QUrl HomePageAddress() {
    return PageAddress(QString::fromUtf8(AMPSUPPLY_HOME_URL), QStringLiteral("index.html"),
                       ShippedPagesFolder());
}

QUrl ArticleAddress() {
    return PageAddress(QString::fromUtf8(AMPSUPPLY_ARTICLE_URL), QStringLiteral("method.html"),
                       ShippedPagesFolder());
}

bool WriteOutShippedPages(const QString& pagesFolder) {
    const QDir folder(pagesFolder);
    if (!folder.mkpath(QStringLiteral(".")))
        return false;
    bool written = true;
    const QDir compiled(CompiledPages);
    for (const QString& name : compiled.entryList(QDir::Files)) {
        const QByteArray shipped = Contents(compiled.filePath(name));
        const QString target = folder.filePath(name);
        // An unchanged page is left alone; an edited or older one is replaced whole.
        if (QFileInfo(target).isFile() && Contents(target) == shipped)
            continue;
        QSaveFile file(target);
        written = file.open(QIODevice::WriteOnly) && file.write(shipped) == shipped.size() &&
                  file.commit() && written;
    }
    return written;
}

QString AddressCaption(const QUrl& address) {
    if (address.isLocalFile())
        return address.toLocalFile();
    return address.toDisplayString();
}

void OpenAddress(const QUrl& address) {
    if (address.isLocalFile())
        WriteOutShippedPages(ShippedPagesFolder());
    QDesktopServices::openUrl(address);
}
