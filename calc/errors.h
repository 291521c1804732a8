#pragma once

#include <stdexcept>
#include <string>

namespace ampsupply {

// The errors a reaction can end with. Their what() is the exact message the
// error box shows (the box adds the closing full stop).

// A field text that is not a number.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Arithmetic faults. No operation yields a NaN or an infinity: it raises one of these.
class EMathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// The text the error box shows for a message: a "." is appended when the
// last character's code is above that of "." (so not after ".", ")" or a blank).
inline std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

} // namespace ampsupply
