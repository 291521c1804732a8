#include "design_file_controller.h"

#include "design/design_file.h"
#include "design/design_json.h"
#include "dialogs.h"
#include "error_guard.h"
#include "look.h"
#include "recent_designs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

using namespace ampsupply;

namespace {

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QAction* AddCommand(QWidget& window, const char* name, const char* text, const QKeySequence& keys) {
    auto* action = new QAction(Text(text), &window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    window.addAction(action);
    return action;
}

} // namespace

DesignFileController::DesignFileController(QWidget& window, TypedDesignHolder& design,
                                           const Dialogs& dialogs)
    : window_(window), design_(design), dialogs_(dialogs), caption_(window.windowTitle()),
      initial_(design.TypedDesign()) {
    CreateCommands();
}

void DesignFileController::CreateCommands() {
    QAction* open =
        AddCommand(window_, "OpenDesign", "&Open… / Открыть…", QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* save =
        AddCommand(window_, "SaveDesign", "&Save / Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* saveAs = AddCommand(window_, "SaveDesignAs", "Save &as… / Сохранить как…",
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ConnectGuarded(open, &QAction::triggered, this, [this] { Open(); });
    ConnectGuarded(save, &QAction::triggered, this, [this] { Save(); });
    ConnectGuarded(saveAs, &QAction::triggered, this, [this] { SaveAs(); });
    keys_ = {open, save, saveAs};

    recentMenu_ = new QMenu(Text("&Recent / Недавние"), &window_);
    recentMenu_->setObjectName(QStringLiteral("RecentDesigns"));
    recentMenu_->setToolTipsVisible(true);
    ConnectGuarded(recentMenu_, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });

    menu_ = new QMenu(&window_);
    menu_->addActions({open, save, saveAs});
    menu_->addSeparator();
    menu_->addMenu(recentMenu_);

    // The same commands on a right click anywhere outside the fields and lists.
    auto* separator = new QAction(&window_);
    separator->setSeparator(true);
    window_.addActions({separator, recentMenu_->menuAction()});
    window_.setContextMenuPolicy(Qt::ActionsContextMenu);
}

void DesignFileController::AddCommandsTo(QWidget& window) const {
    // The same actions: a key in any window that holds them triggers them.
    window.addActions(keys_);
}

QWidget* DesignFileController::DialogParent() const {
    QWidget* active = QApplication::activeWindow();
    return active ? active : &window_;
}

void DesignFileController::FillRecentMenu() {
    recentMenu_->clear();
    const QStringList files = recent_designs::Files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QString name = QFileInfo(path).fileName();
        QAction* entry = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(name.replace(u'&', QStringLiteral("&&"))));
        entry->setToolTip(QDir::toNativeSeparators(path));
        ConnectGuarded(entry, &QAction::triggered, this, [this, path] { OpenFile(path); });
    }
    if (files.isEmpty())
        recentMenu_->addAction(Text("(none) / (нет)"))->setEnabled(false);
}

DesignDocument DesignFileController::Current() const {
    DesignDocument design = design_.TypedDesign();
    design.check = keeper_ ? keeper_->CheckValues() : check_;
    design.parts = partsKeeper_ ? partsKeeper_->PartValues() : parts_;
    return design;
}

void DesignFileController::SetPartsKeeper(PartChoiceKeeper* keeper) {
    partsKeeper_ = keeper;
    if (partsKeeper_)
        partsKeeper_->TakePartValues(parts_);
}

void DesignFileController::SetCheckKeeper(CheckParameterKeeper* keeper) {
    keeper_ = keeper;
    if (keeper_)
        keeper_->TakeCheckValues(check_);
}

bool DesignFileController::IsChanged() const {
    // A refused parameter of the check is an edit the file does not hold.
    return !path_.isEmpty() &&
           (Current() != saved_ || (keeper_ && !keeper_->RefusedCheckValue().empty()) ||
            (partsKeeper_ && !partsKeeper_->RefusedPartValue().empty()));
}

void DesignFileController::ShowState() {
    if (path_.isEmpty()) {
        window_.setWindowTitle(caption_);
        return;
    }
    window_.setWindowTitle(caption_ + QStringLiteral(" — ") + QFileInfo(path_).fileName() +
                           (IsChanged() ? QStringLiteral("*") : QString()));
}

void DesignFileController::Remember(const QString& path) {
    path_ = path;
    saved_ = Current();
    recent_designs::Add(path);
    ShowState();
}

bool DesignFileController::HasUnsavedWork() const {
    return path_.isEmpty() &&
           (Current() != initial_ || (keeper_ && !keeper_->RefusedCheckValue().empty()));
}

bool DesignFileController::MayDropDesign(Dropping by) {
    const bool unsaved = by == Dropping::ByOpen && HasUnsavedWork();
    if (!IsChanged() && !unsaved)
        return true;
    // No file name: a design never saved.
    switch (
        dialogs_.dropChanges(DialogParent(), unsaved ? QString() : QFileInfo(path_).fileName())) {
    case DropAnswer::Save:
        if (unsaved)
            return SaveAs();
        SaveTo(path_);
        return true;
    case DropAnswer::Discard:
        return true;
    case DropAnswer::Cancel:
        break;
    }
    return false;
}

void DesignFileController::Open() {
    if (!MayDropDesign(Dropping::ByOpen))
        return;
    const QString path = dialogs_.openDesign(DialogParent(), recent_designs::Folder());
    if (!path.isEmpty())
        Load(path);
}

void DesignFileController::OpenFile(const QString& path) {
    if (MayDropDesign(Dropping::ByOpen))
        Load(path);
}

void DesignFileController::Load(const QString& path) {
    // Read and checked whole (the check's parameters too) before the window
    // is touched: a refused file changes nothing.
    const DesignDocument design = LoadDesignFile(LocalPath(path));
    design_.TypeDesign(design);
    check_ = design.check;
    if (keeper_)
        keeper_->TakeCheckValues(check_);
    parts_ = design.parts;
    if (partsKeeper_)
        partsKeeper_->TakePartValues(parts_);
    Remember(path);
}

void DesignFileController::OpenFromArguments(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith(u'-')) {
            OpenFile(arguments[i]);
            return;
        }
}

void DesignFileController::Save() {
    if (path_.isEmpty())
        SaveAs();
    else
        SaveTo(path_);
}

bool DesignFileController::SaveAs() {
    const QString suggestion =
        path_.isEmpty() ? QDir(recent_designs::Folder()).filePath(QStringLiteral("amp.ampsupply"))
                        : path_;
    const QString path = dialogs_.saveDesign(DialogParent(), suggestion);
    if (path.isEmpty())
        return false;
    SaveTo(path);
    return true;
}

void DesignFileController::SaveTo(const QString& path) {
    // Nothing is written rather than parameters the user did not type.
    if (keeper_)
        if (const std::string refused = keeper_->RefusedCheckValue(); !refused.empty())
            throw DesignError(LocalPath(path) +
                              ": the supply check's parameters cannot be kept: " + refused);
    if (partsKeeper_)
        if (const std::string refused = partsKeeper_->RefusedPartValue(); !refused.empty())
            throw DesignError(LocalPath(path) + ": the parts' choices cannot be kept: " + refused);
    SaveDesignFile(LocalPath(path), Current());
    Remember(path);
}
