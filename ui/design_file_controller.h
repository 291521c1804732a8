#pragma once

#include "design/design_document.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

class QMenu;
class TForm1;

// Design files in the main window: Open (Ctrl+O), Save (Ctrl+S), Save as
// (Ctrl+Shift+S) and the recent files, from a small "File" button between
// Help and Exit and from the window's context menu. While a file is open its
// name follows the caption ("<caption> — amp.ampsupply"), with "*" while the
// window holds something else than the file. A changed design of a file is
// not dropped by Open or Exit without a question; a design that never came
// from or went to a file is never asked about.
class DesignFileController : public QObject {
    Q_OBJECT

public:
    explicit DesignFileController(TForm1& window);

    // Each may raise DesignError (refused or unwritable file), which the
    // caller's guard shows; the window's design is then as it was.
    void Open();
    void OpenFile(const QString& path);
    void Save();
    void SaveAs();

    // Opens the first file the program's arguments name, if any.
    void OpenFromArguments(const QStringList& arguments);

    // Whether the window's design may be dropped now: true when it is not a
    // file's, unchanged, saved or to be discarded; false when the user keeps it.
    bool MayDropDesign();

    QString FilePath() const { return path_; }
    bool IsChanged() const;

private:
    void CreateCommands();
    void FillRecentMenu();
    void Load(const QString& path);
    void SaveTo(const QString& path);
    void Remember(const QString& path);
    void ShowState();
    ampsupply::DesignDocument Current() const;

    TForm1& window_;
    const QString caption_; // the window's own caption
    QString path_;          // empty while the design is no file's
    ampsupply::DesignDocument saved_;
    // The check's parameters of the open file, written back on saving.
    std::map<std::string, ampsupply::CheckValue> check_;
    QMenu* recentMenu_ = nullptr;
};
