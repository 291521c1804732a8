#include "design_file_controller.h"

#include "Unit1.h"
#include "design/design_file.h"
#include "design/design_json.h"
#include "dialogs.h"
#include "error_guard.h"
#include "look.h"
#include "recent_designs.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace ampsupply;

namespace {

// In the gap between Help and Exit, so that no control of the design moves.
constexpr QRect ButtonPlace{520, 424, 137, 25};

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

DesignFileController::DesignFileController(TForm1& window)
    : QObject(&window), window_(window), caption_(window.windowTitle()) {
    CreateCommands();
    // Every change of a text or a row may change what the caption says.
    for (const FieldInfo& info : Fields)
        ConnectGuarded(window_.findChild<QLineEdit*>(Text(info.control)), &QLineEdit::textChanged,
                       this, [this] { ShowState(); });
    for (const char* name : {"ComboBox1", "ComboBox2"})
        ConnectGuarded(window_.findChild<QComboBox*>(QString::fromLatin1(name)),
                       &QComboBox::currentIndexChanged, this, [this] { ShowState(); });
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

    recentMenu_ = new QMenu(Text("&Recent / Недавние"), &window_);
    recentMenu_->setObjectName(QStringLiteral("RecentDesigns"));
    recentMenu_->setToolTipsVisible(true);
    ConnectGuarded(recentMenu_, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });

    auto* menu = new QMenu(&window_);
    menu->addActions({open, save, saveAs});
    menu->addSeparator();
    menu->addMenu(recentMenu_);

    // The same commands on a right click anywhere outside the fields and lists.
    auto* separator = new QAction(&window_);
    separator->setSeparator(true);
    window_.addActions({separator, recentMenu_->menuAction()});
    window_.setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* button = new QToolButton(&window_);
    button->setObjectName(QStringLiteral("DesignFileButton"));
    button->setText(Text("File / Файл"));
    button->setGeometry(ButtonPlace);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    // Reached by the keyboard after the designed chain (last Help), so that
    // the recent files need no mouse; Ctrl+O / Ctrl+S reach the rest.
    button->setFocusPolicy(Qt::TabFocus);
    if (QWidget* help = window_.findChild<QWidget*>(QStringLiteral("Button4")))
        QWidget::setTabOrder(help, button);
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
    DesignDocument design = window_.TypedDesign();
    design.check = keeper_ ? keeper_->CheckValues() : check_;
    return design;
}

void DesignFileController::SetCheckKeeper(CheckParameterKeeper* keeper) {
    keeper_ = keeper;
    if (keeper_)
        keeper_->TakeCheckValues(check_);
}

bool DesignFileController::IsChanged() const {
    // A refused parameter of the check is an edit the file does not hold.
    return !path_.isEmpty() &&
           (Current() != saved_ || (keeper_ && !keeper_->RefusedCheckValue().empty()));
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

bool DesignFileController::MayDropDesign() {
    if (!IsChanged())
        return true;
    switch (AskDropChanges(&window_, QFileInfo(path_).fileName())) {
    case DropAnswer::Save:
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
    if (!MayDropDesign())
        return;
    const QString path = AskOpenDesign(&window_, recent_designs::Folder());
    if (!path.isEmpty())
        Load(path);
}

void DesignFileController::OpenFile(const QString& path) {
    if (MayDropDesign())
        Load(path);
}

void DesignFileController::Load(const QString& path) {
    // Read and checked whole (the check's parameters too) before the window
    // is touched: a refused file changes nothing.
    const DesignDocument design = LoadDesignFile(LocalPath(path));
    window_.TypeDesign(design);
    check_ = design.check;
    if (keeper_)
        keeper_->TakeCheckValues(check_);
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

void DesignFileController::SaveAs() {
    const QString suggestion =
        path_.isEmpty() ? QDir(recent_designs::Folder()).filePath(QStringLiteral("amp.ampsupply"))
                        : path_;
    const QString path = AskSaveDesign(&window_, suggestion);
    if (!path.isEmpty())
        SaveTo(path);
}

void DesignFileController::SaveTo(const QString& path) {
    // Nothing is written rather than parameters the user did not type.
    if (keeper_)
        if (const std::string refused = keeper_->RefusedCheckValue(); !refused.empty())
            throw DesignError(LocalPath(path) +
                              ": the supply check's parameters cannot be kept: " + refused);
    SaveDesignFile(LocalPath(path), Current());
    Remember(path);
}
