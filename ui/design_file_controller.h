#pragma once

#include "design/design_document.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

class QMenu;
class TForm1;

// Where the supply check's parameters live while the program runs (the
// check window). The design file controller reads them for saving and for
// the caption's "*", and hands them those of a file it opens.
class CheckParameterKeeper {
public:
    virtual ~CheckParameterKeeper() = default;

    // What a design file keeps of them now, by their JSON keys.
    virtual std::map<std::string, ampsupply::CheckValue> CheckValues() const = 0;

    // An opened file's, already checked against the parameter table.
    virtual void TakeCheckValues(const std::map<std::string, ampsupply::CheckValue>& values) = 0;

    // Why a parameter as typed cannot be kept (naming it and what it
    // accepts); empty when all can.
    virtual std::string RefusedCheckValue() const = 0;
};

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

    // The supply check's parameters are kept by keeper from now on (nullptr:
    // a file's are written back as they were read).
    void SetCheckKeeper(CheckParameterKeeper* keeper);
    // A parameter of the check changed: the caption may now show "*".
    void CheckValuesEdited() { ShowState(); }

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
    // The check's parameters of the open file, written back on saving
    // while no keeper holds them.
    std::map<std::string, ampsupply::CheckValue> check_;
    CheckParameterKeeper* keeper_ = nullptr;
    QMenu* recentMenu_ = nullptr;
};
