#pragma once

#include "parts/part_choices.h"
#include "sim/check.h"
#include "solved_design.h"

#include <QString>
#include <QtPlugin>

#include <memory>

class QWidget;

namespace ampsupply {
struct PartsOutcome;
}

// The parts window ("Parts / Детали": the bill of materials, the user's
// replacements, the design checked with the parts) lives in a library of its
// own, loaded when the window is first opened, as the check window's is.
// This is the seam between the program and that library.

// The program's side.
class PartsWindowHost {
public:
    virtual ~PartsWindowHost() = default;

    // The decimal separator of the number texts.
    virtual char DecimalSeparator() const = 0;

    // The program's error box with a message.
    virtual void ShowErrorBox(const QString& message) = 0;

    // Asks the user for the file a save writes; empty when the user declines.
    virtual QString ChooseSaveFile(QWidget* parent, const QString& caption,
                                   const QString& suggestedName, const QString& filter) = 0;

    // The check's parameters the parts are checked under (the check
    // window's as typed, else the design file's).
    virtual ampsupply::CheckParameters Parameters() const = 0;

    // The user changed a choice (a design file keeps them).
    virtual void ChoicesEdited() = 0;
};

// The library's side: the window, a top-level widget.
class PartsWindow {
public:
    virtual ~PartsWindow() = default;

    virtual QWidget* Widget() = 0;

    // Shows the window for a design; the parts are picked again when the
    // design or the check's parameters differ from those shown.
    virtual void ShowDesign(const SolvedDesign& design) = 0;

    // Takes a newly solved design: a shown window picks for it at once, a
    // hidden one when it is next shown.
    virtual void FollowDesign(const SolvedDesign& design) = 0;

    // The choices as typed; nullopt while a field is refused.
    virtual std::optional<ampsupply::PartChoices> Choices() const = 0;

    // Why the first refused field is refused; empty while all are accepted.
    virtual QString RefusedChoice() const = 0;

    // Fills the choice fields (as from a design file) without counting as
    // the user's edit; a shown window picks again at once.
    virtual void SetChoices(const ampsupply::PartChoices& choices) = 0;

    // The parts on screen when they are those of the design last followed,
    // the parameters and the choices as they stand; nullptr otherwise.
    virtual std::shared_ptr<const ampsupply::PartsOutcome> CurrentParts() const = 0;
};

class PartsWindowFactory {
public:
    virtual ~PartsWindowFactory() = default;
    // The host outlives the window.
    virtual std::unique_ptr<PartsWindow> Create(PartsWindowHost& host) = 0;
};

#define AMPSUPPLY_PARTS_WINDOW_IID "io.github.ampsupply.PartsWindowFactory/1"
Q_DECLARE_INTERFACE(PartsWindowFactory, AMPSUPPLY_PARTS_WINDOW_IID)
