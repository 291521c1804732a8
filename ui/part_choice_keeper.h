#pragma once

#include "design/design_document.h"

#include <map>
#include <string>

// Where the user's replacements of the picked parts live while the program
// runs (the parts window). The design file controller reads them for
// saving and for the caption's "*", and hands them those of a file it opens.
class PartChoiceKeeper {
public:
    virtual ~PartChoiceKeeper() = default;

    // What a design file keeps of them now, by the keys of the choice table.
    virtual std::map<std::string, ampsupply::CheckValue> PartValues() const = 0;

    // An opened file's, already checked against the choice table.
    virtual void TakePartValues(const std::map<std::string, ampsupply::CheckValue>& values) = 0;

    // Why a choice as typed cannot be kept; empty when all can.
    virtual std::string RefusedPartValue() const = 0;
};
