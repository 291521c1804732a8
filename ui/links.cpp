#include "links.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>

#ifndef AMPSUPPLY_HOME_URL
#define AMPSUPPLY_HOME_URL ""
#endif
#ifndef AMPSUPPLY_ARTICLE_URL
#define AMPSUPPLY_ARTICLE_URL ""
#endif

namespace {

QUrl AddressOf(const char* setting, const char* shippedPage) {
    const QString address = QString::fromUtf8(setting);
    if (!address.isEmpty())
        return QUrl::fromUserInput(address);
    return QUrl::fromLocalFile(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                               QStringLiteral("/../share/ampsupply/pages/") +
                                               QLatin1String(shippedPage)));
}

} // namespace

QUrl HomePageAddress() {
    return AddressOf(AMPSUPPLY_HOME_URL, "index.html");
}

QUrl ArticleAddress() {
    return AddressOf(AMPSUPPLY_ARTICLE_URL, "method.html");
}

QString AddressCaption(const QUrl& address) {
    if (address.isLocalFile())
        return address.toLocalFile();
    return address.toDisplayString();
}

void OpenAddress(const QUrl& address) {
    QDesktopServices::openUrl(address);
}
