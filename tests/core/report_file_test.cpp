#include "calc/errors.h"
#include "report/report_writer.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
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

TEST_F(ReportFile, ReplacesTheFileALinkPointsTo) {
    Write(Path("real.txt"), "old report");
    fs::create_symlink(Path("real.txt"), Path());
    EXPECT_EQ(Save(Path()).first, 0);
    EXPECT_TRUE(fs::is_symlink(Path()));
    EXPECT_EQ(Read(Path("real.txt")).substr(0, 5), "*****");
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
// user in a child process when the tests run as root.
int SaveAsUnprivileged(const TSupplyDesign& design, const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        try {
            WriteReport(design, "", path);
        } catch (const EInOutError& e) {
            _exit(e.code() == 5 && std::string(e.what()) == "File access denied" ? 5 : 101);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ReportFile, ReadOnlyReportIsAccessDeniedAndUnchanged) {
    fs::permissions(folder_, fs::perms::all); // reachable for the unprivileged child
    Write(Path(), "old report");
    fs::permissions(Path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(SaveAsUnprivileged(design_, Path()), 5);
    EXPECT_EQ(Read(Path()), "old report");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(ReportFile, FolderWithoutWritePermissionIsAccessDenied) {
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
    EXPECT_EQ(SaveAsUnprivileged(design_, Path()), 5);
    EXPECT_FALSE(fs::exists(Path()));
}

} // namespace
