#pragma once

// What the tests of every area share: reading a file, running a body as an
// unprivileged user, the worked example designs, and the two number formats.

#include "calc/apply_stage.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace ampsupply::test {

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Runs body in a child process. When the tests run as root (which may write
// any file), the child first becomes the unprivileged user "nobody", so that
// permission cases fail as they do for a user. What body returns comes back
// through a pipe; a child that could not drop its rights or report returns
// "(child failed ...)".
std::string RunUnprivileged(const std::function<std::string()>& body);

// Runs body in a child process in which folder (an existing folder) is a
// read-only file system: a read-only bind mount of it, in a mount namespace
// of the child's own (and a user namespace of its own when not root, so that
// it may mount). Empty when the system allows neither, so that the caller
// can skip the case; otherwise what body returned, or "(child failed ...)".
std::optional<std::string> RunOnReadOnlyFileSystem(const std::string& folder,
                                                   const std::function<std::string()>& body);

// The places a save cannot go that every save is tested against, each with
// the operating system's words for why. They hold for root too, whom a
// folder's permissions do not stop, except the read-only folder, which is
// tried as the unprivileged user (RunUnprivileged).
enum class Obstacle { ReadOnlyFileSystem, ReadOnlyFolder, Directory, MissingFolder };
struct BlockedSave {
    const char* name; // of the test row
    Obstacle obstacle;
    const char* reason; // strerror's text, as the messages give it
};
inline constexpr BlockedSave BlockedSaves[] = {
    {"read-only file system", Obstacle::ReadOnlyFileSystem, "Read-only file system"},
    {"read-only folder", Obstacle::ReadOnlyFolder, "Permission denied"},
    {"directory in the way", Obstacle::Directory, "Is a directory"},
    {"missing folder", Obstacle::MissingFolder, "No such file or directory"},
};

// GoogleTest's name of a table row.
inline void PrintTo(const BlockedSave& blocked, std::ostream* os) {
    *os << blocked.name;
}

// Makes the obstacle in a subfolder of folder of its own (so that the four
// can meet in one folder, beside a file of the same name) for a file named
// name, and runs save with the path that meets it, in a child process where
// the obstacle needs one (the two read-only ones; for the read-only folder,
// folder itself is opened to every user, so that the unprivileged one
// reaches it and may write there). What save returned; empty when the system
// cannot make the obstacle (no mount namespace), so that the caller can skip
// the case.
std::optional<std::string> SaveBlocked(Obstacle obstacle, const std::string& folder,
                                       const std::string& name,
                                       const std::function<std::string(const std::string&)>& save);

// A worked design: the amplifier as typed and the supply's two texts.
struct ExampleDesign {
    ApplyFields amplifier;
    const char* usource;
    const char* cf;
};

// 100 W, 2 channels, 4 Ohm, 100 mA, 4 V, 0 mA, wide range, "= Common =";
// 35 V, 10000 uF.
ExampleDesign Example1();
// 200 W, 1 channel, 4 Ohm, 100 mA, 4 V, 0 mA, subwoofer, Home Cinema;
// 50 V, 10000 uF.
ExampleDesign Example2();

// The amplifier's six texts in the order of the field table (Pout,
// Channels, Zload, I0 in mA, dUmin, Ip in mA) and the two list rows.
ApplyFields Amplifier(const char* pout, const char* channels, const char* zload, const char* i0,
                      const char* dumin, const char* ip, int purposeRow = 0, int signalRow = 0);

// The number formats of the two regional settings the tests run with.
inline constexpr NumberFormat Point{'.'};
inline constexpr NumberFormat Comma{','};

} // namespace ampsupply::test
