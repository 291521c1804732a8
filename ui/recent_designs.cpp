#include "recent_designs.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace recent_designs {

namespace {

// Named here rather than taken from the application object, which names none.
std::unique_ptr<QSettings> Settings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("AmpSupply"), QStringLiteral("AmpSupply"));
}

const QString FilesKey = QStringLiteral("designs/recent");
const QString FolderKey = QStringLiteral("designs/folder");

} // namespace

QStringList Files() {
    return Settings()->value(FilesKey).toStringList();
}

void Add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = Files();
    files.removeAll(absolute);
    files.prepend(absolute);
    const auto settings = Settings();
    settings->setValue(FilesKey, files.mid(0, Kept));
    settings->setValue(FolderKey, QFileInfo(absolute).absolutePath());
}

QString Folder() {
    const QString folder = Settings()->value(FolderKey).toString();
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace recent_designs
