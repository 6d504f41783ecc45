/*
 * Hands finished backups over and collects the ones picked for restoring. On the desktop, choose()
 * starts zenity and a reader thread takes the path it prints; the path then waits in a list under
 * the mutex until takeChosen() empties it. The recording shelf needs no process or thread and
 * fills its list inside choose() itself. For both, true from choose() only says that the request
 * was taken up, so callers have to ask takeChosen() afterwards, and it may have nothing.
 */
#include "platform/desktop/DesktopBackupShelf.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bb::platform {
namespace fs = std::filesystem;

namespace {

// Success is judged by the folder being there afterwards, not by the error code, so an existing
// folder is fine and a plain file in its place gives the Error.
Result<fs::path> made(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return Error{"cannot make the folder " + folder.string()};
    return folder;
}

#ifndef __EMSCRIPTEN__
// The program on PATH, or empty.
fs::path onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    // With "/usr/bin:/bin" this tries /usr/bin first, then /bin; the last entry has no colon, so
    // substr takes the whole rest and the loop ends.
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const fs::path candidate = fs::path(rest.substr(0, colon)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string::npos) break;
        rest = rest.substr(colon + 1);
    }
    return {};
}
#endif

} // namespace

DesktopBackupShelf::DesktopBackupShelf(EventLog& log, fs::path documents)
    : m_log(log), m_folder(std::move(documents) / "BubbleBloom" / "Backups") {}

DesktopBackupShelf::~DesktopBackupShelf() {
    // A chooser still open when the app ends is closed with it.
    {
        // Ending zenity closes its end of the pipe, which lets the reader thread finish; without
        // the signal the join below would wait for the user. The lock has to be released before
        // that join, because the thread takes it in its last step.
        std::lock_guard lock(m_mutex);
        if (m_chooserPid > 0) ::kill(m_chooserPid, SIGTERM);
    }
    if (m_chooser.joinable()) m_chooser.join();
}

Result<fs::path> DesktopBackupShelf::folder() { return made(m_folder); }

Result<std::string> DesktopBackupShelf::deliver(const fs::path& file) {
    m_log.add("backup " + file.string());
    return file.string();
}

bool DesktopBackupShelf::choose() {
#ifdef __EMSCRIPTEN__
    // The page has its own picker; no programs are started there.
    return false;
#else
    const fs::path zenity = onPath("zenity");
    if (zenity.empty()) return false;
    {
        std::lock_guard lock(m_mutex);
        if (m_chooserPid > 0) return true;  // one chooser at a time
    }
    // The earlier reader has already cleared the pid, so this wait is short. It is needed because
    // assigning to a std::thread that is still joinable terminates the program.
    if (m_chooser.joinable()) m_chooser.join();
    int pipe[2];
    // Close-on-exec keeps the pipe's own descriptors out of started programs; only the copy made
    // on descriptor 1 survives in zenity. A stray copy of the write end elsewhere would keep the
    // reader from ever seeing the end.
    if (::pipe2(pipe, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    const std::string start = (made(m_folder) ? m_folder : fs::path()).string() + "/";
    std::array<std::string, 5> args = {"zenity", "--file-selection", "--file-filter=*.zip", "--title=Bubble Bloom",
                                       "--filename=" + start};
    // Six slots for five arguments: the last stays null, the end mark posix_spawn needs.
    std::array<char*, 6> argv{};
    for (std::size_t i = 0; i < args.size(); ++i) argv[i] = args[i].data();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, zenity.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (rc != 0) {
        ::close(pipe[0]);
        return false;
    }
    m_log.add("choose-backup");
    {
        // Stored before the thread exists, so the thread's reset to 0 comes later. The other way
        // round, a chooser that ended quickly would leave its pid behind and choose() would start
        // no further one.
        std::lock_guard lock(m_mutex);
        m_chooserPid = pid;
    }
    const int fd = pipe[0];
    m_chooser = std::thread([this, fd, pid] {
        std::string out;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        // A path counts only after a normal exit with status 0, so a cancelled or killed chooser
        // adds nothing but still frees the place for the next.
        std::lock_guard lock(m_mutex);
        m_chooserPid = 0;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !out.empty()) m_chosen.push_back(out);
    });
    return true;
#endif
}

std::vector<std::string> DesktopBackupShelf::takeChosen() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_chosen, {});
}

Result<fs::path> RecordingBackupShelf::folder() { return made(m_dataDir / "Backups"); }

Result<std::string> RecordingBackupShelf::deliver(const fs::path& file) {
    m_log.add("backup " + fs::relative(file, m_dataDir).generic_string());
    return file.string();
}

bool RecordingBackupShelf::choose() {
    m_log.add("choose-backup");
    // The newest by name: the names carry the time they were made.
    std::vector<fs::path> found;
    std::error_code ec;
    // A missing folder sets the error code and skips the loop; choose() then still returns true
    // with nothing picked.
    for (fs::directory_iterator it(m_dataDir / "Backups", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".zip") found.push_back(it->path());
    if (!found.empty()) m_chosen.push_back(std::max_element(found.begin(), found.end())->string());
    return true;
}

std::vector<std::string> RecordingBackupShelf::takeChosen() { return std::exchange(m_chosen, {}); }

} // namespace bb::platform
