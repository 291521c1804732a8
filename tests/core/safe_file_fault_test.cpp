// The safe save under failures that strike after the temporary file exists:
// a write that stops half way, a failing fsync, a failing rename. This
// program puts its own write(), fsync() and rename() in front of the C
// library's, so the faults strike inside the real save.

#include "report/file_errors.h"
#include "report/help_file.h"
#include "report/report_writer.h"
#include "report/safe_file.h"
#include "test_support.h"

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ampsupply;
namespace fs = std::filesystem;

namespace {

enum class Fault { None, WriteStopsHalfWay, FsyncFails, SecondFsyncFails, RenameFails };

Fault g_fault = Fault::None;
int g_writes = 0; // writes since the fault was set
int g_fsyncs = 0; // fsyncs since the fault was set

template <class F> F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

// The first write takes half of what it is given; the next one finds the
// disc full.
extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    if (g_fault == Fault::WriteStopsHalfWay && count > 1) {
        if (g_writes++ == 0)
            return real(fd, bytes, count / 2);
        errno = ENOSPC;
        return -1;
    }
    return real(fd, bytes, count);
}

extern "C" int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    if (g_fault == Fault::FsyncFails || (g_fault == Fault::SecondFsyncFails && g_fsyncs++ == 1)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    if (g_fault == Fault::RenameFails) {
        errno = EXDEV;
        return -1;
    }
    return real(from, to);
}

namespace {

struct FaultCase {
    const char* name;
    Fault fault;
    bool helpFile;       // the help text instead of the report
    std::string message; // of the error the save ends with
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class SafeSaveFault : public testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ampsupply-fault-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        g_fault = Fault::None;
        fs::remove_all(folder_);
    }

    // The message of the save's error, or "" when it succeeded.
    std::string Save(const FaultCase& c, const std::string& path) {
        TSupplyDesign design{};
        design.Channels = 2;
        design.U2 = 26.5;
        design.Ptrans = 63;
        g_writes = 0;
        g_fault = c.fault;
        std::string message;
        try {
            if (c.helpFile)
                SaveHelpText(std::string(4000, 'x'), path);
            else
                WriteReport(design, "", path);
        } catch (const EInOutError& e) {
            message = e.what();
        } catch (const EWriteError& e) {
            message = e.what();
        }
        g_fault = Fault::None;
        return message;
    }

    fs::path folder_;
};

TEST_P(SafeSaveFault, OldFileStaysWholeAndNoTemporaryFileIsLeft) {
    const FaultCase& c = GetParam();
    const std::string path = (folder_ / "saved.txt").string();
    std::ofstream(path, std::ios::binary) << "old file";

    EXPECT_EQ(Save(c, path), c.message);
    EXPECT_EQ(test::ReadFile(path), "old file");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"saved.txt"});

    // The same save without the fault replaces the file.
    EXPECT_EQ(Save({c.name, Fault::None, c.helpFile, ""}, path), "");
    EXPECT_NE(test::ReadFile(path), "old file");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SafeSaveFault,
    testing::Values(
        FaultCase{"ReportWriteStopsHalfWay", Fault::WriteStopsHalfWay, false,
                  "I/O error " + std::to_string(ENOSPC)},
        FaultCase{"ReportFsyncFails", Fault::FsyncFails, false, "I/O error " + std::to_string(EIO)},
        FaultCase{"ReportRenameFails", Fault::RenameFails, false,
                  "I/O error " + std::to_string(EXDEV)},
        FaultCase{"HelpWriteStopsHalfWay", Fault::WriteStopsHalfWay, true, "Stream write error"},
        FaultCase{"HelpFsyncFails", Fault::FsyncFails, true, "Stream write error"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files written as one: the second file's failure after the first is
// complete on disc still replaces neither.
TEST(FileSetFault, ASecondFileThatFailsLateReplacesNeither) {
    char pattern[] = "/tmp/ampsupply-fault-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const std::string a = (folder / "a.txt").string();
    std::ofstream(a, std::ios::binary) << "old a";
    g_fsyncs = 0;
    g_fault = Fault::SecondFsyncFails;
    std::string message;
    try {
        ReplaceFiles({{a, "new a"}, {(folder / "b.txt").string(), "new b"}});
    } catch (const SafeFileError& e) {
        message = e.Message();
    }
    g_fault = Fault::None;
    EXPECT_EQ(message, (folder / "b.txt").string() + ": could not be saved (Input/output error)");
    EXPECT_EQ(test::ReadFile(a), "old a");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
    fs::remove_all(folder);
}

} // namespace
