#include "test_support.h"

#include "calc/number_text.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ampsupply::test {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

constexpr int CannotPrepare = 100; // the child's exit status when prepare failed

// Runs body in a child process after prepare (false: the child ends at
// once); what body returned comes back through a pipe. Empty when prepare
// failed; "(child failed ...)" when the child could not report.
std::optional<std::string> RunInChild(const std::function<bool()>& prepare,
                                      const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "(child failed: no pipe)";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // A child that waits for a thread it does not have (fork copies only
        // the calling thread) ends instead of holding the test run for ever.
        alarm(120);
        if (!prepare())
            _exit(CannotPrepare);
        std::string answer;
        try {
            answer = body();
        } catch (const std::exception& e) {
            answer = std::string("(exception: ") + e.what() + ")";
        }
        const bool written =
            write(pipeEnds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        // No clean-up of the parent's objects: they are the parent's.
        _exit(written ? 0 : 101);
    }
    close(pipeEnds[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == CannotPrepare)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "(child failed: " + std::to_string(status) + ")";
    return answer;
}

bool WriteText(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && written;
}

// In a child: a mount namespace of its own where folder is mounted again,
// read-only. A user that is not root gets a user namespace first, in which
// it is root and so may mount (where the system allows such namespaces).
bool MakeReadOnly(const std::string& folder) {
    if (unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/setgroups", "deny") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // The flags the folder's file system has (nosuid, relatime...) stay, as
    // a user namespace requires of a remount.
    struct statvfs info;
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           statvfs(folder.c_str(), &info) == 0 &&
           mount(nullptr, folder.c_str(), nullptr,
                 MS_REMOUNT | MS_BIND | MS_RDONLY | (info.f_flag & ~ST_RDONLY), nullptr) == 0;
}

} // namespace

std::string RunUnprivileged(const std::function<std::string()>& body) {
    const auto dropRights = [] {
        constexpr uid_t nobody = 65534;
        return geteuid() != 0 ||
               (setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0);
    };
    return RunInChild(dropRights, body).value_or("(child failed: could not become nobody)");
}

std::optional<std::string> RunOnReadOnlyFileSystem(const std::string& folder,
                                                   const std::function<std::string()>& body) {
    return RunInChild([&] { return MakeReadOnly(folder); }, body);
}

std::optional<std::string> SaveBlocked(Obstacle obstacle, const std::string& folder,
                                       const std::string& name,
                                       const std::function<std::string(const std::string&)>& save) {
    namespace fs = std::filesystem;
    const fs::path base(folder);
    switch (obstacle) {
    case Obstacle::ReadOnlyFileSystem: {
        const fs::path frozen = base / "read-only";
        fs::create_directory(frozen);
        const std::string path = (frozen / name).string();
        return RunOnReadOnlyFileSystem(frozen.string(), [&] { return save(path); });
    }
    case Obstacle::ReadOnlyFolder: {
        // The unprivileged user reaches it through folder, and may write there.
        fs::permissions(base, fs::perms::all);
        const fs::path locked = base / "locked";
        fs::create_directory(locked);
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        const std::string path = (locked / name).string();
        return RunUnprivileged([&] { return save(path); });
    }
    case Obstacle::Directory: {
        const fs::path inTheWay = base / "in-the-way" / name;
        fs::create_directories(inTheWay);
        return save(inTheWay.string());
    }
    case Obstacle::MissingFolder:
        return save((base / "missing" / name).string());
    }
    return std::nullopt;
}

ApplyFields Amplifier(const char* pout, const char* channels, const char* zload, const char* i0,
                      const char* dumin, const char* ip, int purposeRow, int signalRow) {
    ApplyFields fields;
    fields.texts[IndexOf(Field::Pout)] = pout;
    fields.texts[IndexOf(Field::Channels)] = channels;
    fields.texts[IndexOf(Field::Zload)] = zload;
    fields.texts[IndexOf(Field::I0)] = i0;
    fields.texts[IndexOf(Field::dUmin)] = dumin;
    fields.texts[IndexOf(Field::Ip)] = ip;
    fields.ComboBox1 = purposeRow;
    fields.ComboBox2 = signalRow;
    return fields;
}

ExampleDesign Example1() {
    return {Amplifier("100", "2", "4", "100", "4", "0", 0, 0), "35", "10000"};
}

ExampleDesign Example2() {
    return {Amplifier("200", "1", "4", "100", "4", "0", 1, 7), "50", "10000"};
}

} // namespace ampsupply::test
