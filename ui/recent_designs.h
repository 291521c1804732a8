#pragma once

#include <QString>
#include <QStringList>

// The design files last opened or saved, newest first, and the folder of
// the last one, kept in the user's settings between runs.
namespace recent_designs {

inline constexpr int Kept = 8;

QStringList Files();
// Puts path first; it appears once, and only the newest Kept stay.
void Add(const QString& path);
// The folder of the last file, or the home folder before any.
QString Folder();

} // namespace recent_designs
