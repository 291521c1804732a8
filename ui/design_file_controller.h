#pragma once

#include "check_parameter_keeper.h"
#include "design/design_document.h"
#include "main_window_parts.h"
#include "part_choice_keeper.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

struct Dialogs;
class QAction;
class QMenu;
class QWidget;

// Design files in the main window: Open (Ctrl+O), Save (Ctrl+S), Save as
// (Ctrl+Shift+S) and the recent files, from a menu (Menu(), which the window
// puts on its "File" button) and from the window's context menu; the three
// keys work in the program's other windows too (AddCommandsTo), and the
// dialogs open over the window they were asked from. While a file is open
// its name follows the caption ("<caption> — amp.ampsupply"), with "*" while
// the window holds something else than the file. A changed design of a file
// is not dropped by Open or Exit without a question. A design typed but
// never saved is asked about before Open drops it; Exit, as designed, ends
// the program without a question about it.
class DesignFileController : public QObject, public CloseGuard {
    Q_OBJECT

public:
    // window: carries the caption and the commands, and is the dialogs'
    // parent; design: what it holds. dialogs outlives the controller.
    DesignFileController(QWidget& window, TypedDesignHolder& design, const Dialogs& dialogs);

    // The commands, for the window's "File" button.
    QMenu* Menu() const { return menu_; }

    // Each may raise DesignError (refused or unwritable file), which the
    // caller's guard shows; the window's design is then as it was.
    void Open();
    void OpenFile(const QString& path);
    void Save();
    // False when the user declined to choose a file.
    bool SaveAs();

    // Opens the first file the program's arguments name, if any.
    void OpenFromArguments(const QStringList& arguments);

    // Gives another window the keys of Open, Save and Save as.
    void AddCommandsTo(QWidget& window) const;

    // Whether the window's design may be dropped now: true when it is
    // unchanged, saved or to be discarded; false when the user keeps it.
    // Exit and the close box ask only about a changed file's design; Open
    // also about a design typed and never saved.
    enum class Dropping { ByExit, ByOpen };
    bool MayDropDesign(Dropping by);
    bool MayClose() override { return MayDropDesign(Dropping::ByExit); }

    // The window's design changed: the caption may now show "*".
    void DesignEdited() { ShowState(); }

    QString FilePath() const { return path_; }
    // A file's design that differs from the file.
    bool IsChanged() const;
    // A design of no file that differs from the one the window started with.
    bool HasUnsavedWork() const;

    // The supply check's parameters are kept by keeper from now on (nullptr:
    // a file's are written back as they were read).
    void SetCheckKeeper(CheckParameterKeeper* keeper);
    // A parameter of the check changed: the caption may now show "*".
    void CheckValuesEdited() { ShowState(); }
    // The parts' choices are kept by keeper from now on (nullptr: a file's
    // are written back as they were read).
    void SetPartsKeeper(PartChoiceKeeper* keeper);

private:
    void CreateCommands();
    void FillRecentMenu();
    void Load(const QString& path);
    void SaveTo(const QString& path);
    void Remember(const QString& path);
    void ShowState();
    ampsupply::DesignDocument Current() const;
    // The window the user works in: the dialogs' parent.
    QWidget* DialogParent() const;

    QWidget& window_;
    TypedDesignHolder& design_;
    const Dialogs& dialogs_;
    const QString caption_; // the window's own caption
    QString path_;          // empty while the design is no file's
    ampsupply::DesignDocument saved_;
    const ampsupply::DesignDocument initial_; // the window's design at the start
    // The check's parameters of the open file, written back on saving
    // while no keeper holds them.
    std::map<std::string, ampsupply::CheckValue> check_;
    CheckParameterKeeper* keeper_ = nullptr;
    // The parts' choices of the open file, likewise.
    std::map<std::string, ampsupply::CheckValue> parts_;
    PartChoiceKeeper* partsKeeper_ = nullptr;
    QMenu* menu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QList<QAction*> keys_; // Open, Save, Save as
};
