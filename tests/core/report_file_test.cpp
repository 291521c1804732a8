#include "report/cp1251.h"
#include "report/file_errors.h"
#include "report/help_file.h"
#include "report/report_writer.h"
#include "report/safe_file.h"
#include "test_support.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace ampsupply;

namespace fs = std::filesystem;

namespace {

class ReportFile : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ampsupply-report-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        design_.Channels = 2;
        design_.Pout = 100;
        design_.U2 = 26.5;
        design_.Ptrans = 63;
    }
    void TearDown() override {
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
    }
    std::string Path(const std::string& name = ReportFileName) const {
        return folder_ + "/" + name;
    }
    static std::string Read(const std::string& path) { return test::ReadFile(path); }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The message and code of the save, or "" when it succeeded.
    std::pair<int, std::string> Save(const std::string& path) {
        try {
            WriteReport(design_, "", path);
        } catch (const EInOutError& e) {
            return {e.code(), e.what()};
        }
        return {0, ""};
    }
    size_t FilesInFolder() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), {}));
    }

    std::string folder_;
    TSupplyDesign design_{};
};

TEST_F(ReportFile, WritesAndReplacesWhole) {
    design_.Pout = 12345678;
    EXPECT_EQ(Save(Path()).first, 0);
    const size_t longer = Read(Path()).size();
    design_.Pout = 5;
    EXPECT_EQ(Save(Path()).first, 0);
    const std::string text = Read(Path());
    EXPECT_LT(text.size(), longer);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    EXPECT_EQ(FilesInFolder(), 1u); // no temporary file left behind
}

// A stale temporary of the name the save would first use (left by a crashed
// process that had this process's id) is neither reused nor written into:
// the report is written whole beside it, and the stale file is left alone.
TEST_F(ReportFile, AStaleTemporaryIsNotReused) {
    design_.Pout = 5;
    ASSERT_EQ(Save(Path()).first, 0);
    const std::string expected = Read(Path());
    fs::remove(Path());
    const std::string stale =
        folder_ + "/." + std::string(ReportFileName) + "." + std::to_string(getpid()) + ".0.tmp";
    const std::string staleText(2 * expected.size(), 'x');
    Write(stale, staleText);
    ASSERT_EQ(Save(Path()).first, 0);
    EXPECT_EQ(Read(Path()), expected);
    EXPECT_EQ(Read(stale), staleText);
}

TEST_F(ReportFile, FailuresKeepTheOldReportAndNameTheCause) {
    Write(Path(), "old report");
    // A folder of that name cannot be replaced by a file.
    fs::create_directory(Path("dir.txt"));
    const auto isDirectory = Save(Path("dir.txt"));
    EXPECT_EQ(isDirectory.first, EISDIR);
    EXPECT_EQ(isDirectory.second, "I/O error " + std::to_string(EISDIR));
    EXPECT_EQ(Save(Path("missing/Tarnovel.txt")), std::make_pair(2, std::string("File not found")));
    EXPECT_EQ(Save(Path(std::string(300, 'x'))),
              std::make_pair(3, std::string("Invalid filename")));
    EXPECT_EQ(Read(Path()), "old report");
    EXPECT_EQ(FilesInFolder(), 2u);
}

TEST(ReportIoError, CodesAndTextsOfTheSystemErrors) {
    const std::tuple<int, int, const char*> cases[] = {
        {ENOENT, 2, "File not found"},      {ENAMETOOLONG, 3, "Invalid filename"},
        {EMFILE, 4, "Too many open files"}, {ENFILE, 4, "Too many open files"},
        {EACCES, 5, "File access denied"},  {EPERM, 5, "File access denied"},
        {EROFS, 5, "File access denied"},   {ENOSPC, ENOSPC, "I/O error 28"},
    };
    for (const auto& [error, code, text] : cases) {
        const EInOutError e = ReportIoError(error);
        EXPECT_EQ(e.code(), code) << error;
        EXPECT_STREQ(e.what(), text) << error;
    }
}

// With no file descriptor left, the save ends with "Too many open files".
TEST_F(ReportFile, NoFileDescriptorLeftIsTooManyOpenFiles) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own checks need to open files too, and fail then.
    GTEST_SKIP() << "not under the sanitizers";
#endif
    const std::string answer = test::RunUnprivileged([&] {
        Utf8ToCp1251("x"); // the converter's tables loaded while files can still be opened
        // Every descriptor below a small limit taken, so the next open fails.
        const rlimit few{64, 64};
        if (setrlimit(RLIMIT_NOFILE, &few) != 0)
            return std::string("(no limit)");
        while (open("/dev/null", O_RDONLY) >= 0) {
        }
        return std::to_string(Save(Path()).first) + " " + Save(Path()).second;
    });
    EXPECT_EQ(answer, "4 Too many open files");
}

TEST_F(ReportFile, KeepsThePermissionsOfTheReplacedFile) {
    Write(Path(), "old report");
    fs::permissions(Path(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Save(Path()).first, 0);
    EXPECT_EQ(fs::status(Path()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ReportFile, ReplacesTheFileALinkPointsTo) {
    Write(Path("real.txt"), "old report");
    fs::create_symlink(Path("real.txt"), Path());
    EXPECT_EQ(Save(Path()).first, 0);
    EXPECT_TRUE(fs::is_symlink(Path()));
    EXPECT_EQ(Read(Path("real.txt")).substr(0, 5), "*****");
}

// Every output follows one rule: a link is written through, also when what
// it names does not exist yet (absolute and relative targets alike).
TEST_F(ReportFile, ADanglingLinkIsWrittenThroughToTheFileItNames) {
    fs::create_directory(Path("sub"));
    for (const std::string& target : {Path("sub/absolute.txt"), std::string("sub/relative.txt")}) {
        fs::remove(Path());
        fs::create_symlink(target, Path());
        EXPECT_EQ(Save(Path()).first, 0) << target;
        EXPECT_TRUE(fs::is_symlink(Path())) << target;
        const std::string written = target.front() == '/' ? target : Path(target);
        EXPECT_EQ(Read(written).substr(0, 5), "*****") << target;
    }
}

TEST_F(ReportFile, ALoopOfLinksIsRefusedAndLeftAsItWas) {
    fs::create_symlink(Path("b"), Path("a"));
    fs::create_symlink(Path("a"), Path("b"));
    EXPECT_EQ(Save(Path("a")).second, "I/O error " + std::to_string(ELOOP));
    EXPECT_TRUE(fs::is_symlink(Path("a")));
    EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(ReportFile, AFullDeviceIsAWriteError) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no writable /dev/full";
    EXPECT_EQ(Save("/dev/full"), std::make_pair(ENOSPC, "I/O error " + std::to_string(ENOSPC)));
    struct stat info;
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)); // written in place, never replaced
}

// Root may write anything, so the permission cases run as an unprivileged
// user in a child process: the code and message of the save, or "saved".
std::string SaveAsUnprivileged(const TSupplyDesign& design, const std::string& path) {
    return test::RunUnprivileged([&] {
        try {
            WriteReport(design, "", path);
        } catch (const EInOutError& e) {
            return std::to_string(e.code()) + " " + e.what();
        }
        return std::string("saved");
    });
}

TEST_F(ReportFile, ReadOnlyReportIsAccessDeniedAndUnchanged) {
    fs::permissions(folder_, fs::perms::all); // reachable for the unprivileged child
    Write(Path(), "old report");
    fs::permissions(Path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(SaveAsUnprivileged(design_, Path()), "5 File access denied");
    EXPECT_EQ(Read(Path()), "old report");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(ReportFile, FolderWithoutWritePermissionIsAccessDenied) {
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
    EXPECT_EQ(SaveAsUnprivileged(design_, Path()), "5 File access denied");
    EXPECT_FALSE(fs::exists(Path()));
}

} // namespace

namespace {

class HelpFile : public ReportFile {};

TEST_F(HelpFile, WritesTheTextWithCrLfAndNothingElse) {
    SaveHelpText("Строка 1\nline 2\n", Path(HelpFileName));
    EXPECT_EQ(Read(Path(HelpFileName)), "\xD1\xF2\xF0\xEE\xEA\xE0 1\r\nline 2\r\n");
    SaveHelpText("short", Path(HelpFileName)); // the final line break deleted
    EXPECT_EQ(Read(Path(HelpFileName)), "short");
}

TEST_F(HelpFile, CannotCreateNamesTheFullPathAndTheReason) {
    fs::create_directory(Path(HelpFileName));
    try {
        SaveHelpText("text", Path(HelpFileName));
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + Path(HelpFileName) + "\". Is a directory");
    }
    const std::string folder = fs::current_path();
    fs::current_path(folder_);
    fs::remove(Path(HelpFileName));
    fs::create_directory(Path("Power_Help.txt"));
    try {
        SaveHelpText("text");
        ADD_FAILURE();
    } catch (const EFCreateError& e) {
        // A relative name is reported with the current folder in front.
        EXPECT_NE(std::string(e.what()).find(folder_ + "/Power_Help.txt"), std::string::npos);
    }
    fs::current_path(folder);
}

TEST_F(HelpFile, AFullDeviceIsAStreamWriteError) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no writable /dev/full";
    EXPECT_THROW(SaveHelpText("text", "/dev/full"), EWriteError);
}

TEST_F(HelpFile, ReadOnlyFileIsKept) {
    fs::permissions(folder_, fs::perms::all);
    Write(Path(HelpFileName), "old help");
    fs::permissions(Path(HelpFileName), fs::perms::owner_read | fs::perms::others_read);
    const std::string expected =
        "Cannot create file \"" + Path(HelpFileName) + "\". Permission denied";
    EXPECT_EQ(test::RunUnprivileged([&] {
                  try {
                      SaveHelpText("new", Path(HelpFileName));
                  } catch (const EFCreateError& e) {
                      return std::string(e.what());
                  }
                  return std::string("saved");
              }),
              expected);
    EXPECT_EQ(Read(Path(HelpFileName)), "old help");
}

// ---- Several files as one ----

class FileSet : public ReportFile {};

// All or none: a file that cannot be written stops the set before any file
// is replaced, whatever its place in the order, and the error names it.
TEST_F(FileSet, AFileThatCannotBeWrittenReplacesNone) {
    fs::create_directory(Path("folder"));
    for (const bool last : {true, false}) {
        Write(Path("a.txt"), "old a");
        std::vector<FileContent> files = {{Path("a.txt"), "new a"}, {Path("b.txt"), "new b"}};
        files.insert(last ? files.end() : files.begin(), {Path("folder"), "x"});
        try {
            ReplaceFiles(files);
            ADD_FAILURE() << last;
        } catch (const SafeFileError& e) {
            EXPECT_EQ(e.path(), Path("folder"));
            EXPECT_EQ(e.Message(), Path("folder") + ": could not be saved (Is a directory)");
        }
        EXPECT_EQ(Read(Path("a.txt")), "old a") << last;
        EXPECT_FALSE(fs::exists(Path("b.txt"))) << last;
        EXPECT_EQ(FilesInFolder(), 2u) << last; // no temporary file left
    }
    ReplaceFiles({{Path("a.txt"), "new a"}, {Path("b.txt"), "new b"}});
    EXPECT_EQ(Read(Path("a.txt")) + Read(Path("b.txt")), "new anew b");
}

// A device among them gets its bytes before any file is replaced, so that
// a full one replaces no file.
TEST_F(FileSet, AFullDeviceReplacesNoFile) {
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no writable /dev/full";
    Write(Path("a.txt"), "old a");
    try {
        ReplaceFiles({{Path("a.txt"), "new a"}, {"/dev/full", "x"}});
        ADD_FAILURE();
    } catch (const SafeFileError& e) {
        EXPECT_EQ(e.Message(), "/dev/full: could not be saved (No space left on device)");
    }
    EXPECT_EQ(Read(Path("a.txt")), "old a");
    EXPECT_EQ(FilesInFolder(), 1u);
}

} // namespace
