#pragma once

#include "check_window_interface.h"
#include "design_file_controller.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct ResultsPage;
class TForm1;
class TForm2;
class QPluginLoader;

// Connects the results window's Check button to the supply check window.
// It keeps the design of every solved Calculate with the texts it was typed
// as, loads the check window's library at the first Check, and hands the
// window each newly solved design. It is also the window's host: the error
// box, the save-file question, and writing a value back into the main window;
// and it keeps the check's parameters for the design files.
class CheckLink : public QObject, private CheckWindowHost, private CheckParameterKeeper {
    Q_OBJECT

public:
    CheckLink(TForm1& form1, TForm2& form2);
    ~CheckLink() override;

    // The check window; nullptr until Check was first pressed.
    QWidget* Window() const;

private:
    void Open();
    void Follow();
    SolvedDesign Snapshot() const;
    CheckWindowFactory& Factory();
    // The check of the solved design on the results' printed page.
    void AddCheck(ResultsPage& page) const;

    char DecimalSeparator() const override;
    void ShowErrorBox(const QString& message) override;
    QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& suggestedName,
                           const QString& filter) override;
    void Adopt(ampsupply::Field field, double value) override;
    void ParametersEdited() override;

    std::map<std::string, ampsupply::CheckValue> CheckValues() const override;
    void TakeCheckValues(const std::map<std::string, ampsupply::CheckValue>& values) override;
    std::string RefusedCheckValue() const override;

    TForm1& form1_;
    std::optional<SolvedDesign> solved_;
    // The parameters as the open design file holds them (empty: the defaults).
    std::map<std::string, ampsupply::CheckValue> values_;
    std::unique_ptr<QPluginLoader> loader_;
    std::unique_ptr<CheckWindow> window_;
};

// The check window's library as the program finds it: beside the program
// in the library folder (lib/<triplet>/ampsupply), in the build tree as when
// installed.
QString CheckLibraryPath();

// A factory to use instead of loading the library: the window tests link
// the library directly. nullptr: load it.
void UseCheckWindowFactory(CheckWindowFactory* factory);

// What actually asks for a file name (a file dialog); replaceable so that
// tests can answer instead of the user.
using SaveFileChooser = std::function<QString(QWidget* parent, const QString& caption,
                                              const QString& suggestedName, const QString& filter)>;
void SetSaveFileChooser(SaveFileChooser chooser);
