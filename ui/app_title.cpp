#include "app_title.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationTitleOf(const QString& programFileName) {
    QString title = programFileName.section(QLatin1Char('.'), 0, 0);
    if (title.size() > 1)
        title = title.left(1) + title.mid(1).toLower();
    return title;
}

QString ApplicationTitle() {
    return ApplicationTitleOf(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}
