#include "base/Files.h"

#include "base/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/syscall.h>
#endif

namespace bb::files {
namespace fs = std::filesystem;

namespace {

// Reads from an open regular file until its end. The size seen at open time is only a hint: the
// file may grow while it is read, and the limit is kept on what is really read.
template <typename Buffer>
Status readOpen(int fd, const fs::path& path, std::size_t maxBytes, Buffer& out) {
    struct ::stat st {};
    if (::fstat(fd, &st) != 0) return Error{"cannot look at " + path.string() + ": " + std::strerror(errno)};
    if (!S_ISREG(st.st_mode)) return Error{"cannot read " + path.string() + ": not a regular file"};
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return Error{"cannot read " + path.string() + ": " + std::to_string(st.st_size) + " bytes, more than " +
                     std::to_string(maxBytes)};
    try {
        // One byte more than the size, so that reaching the end needs no second allocation.
        std::size_t want = static_cast<std::size_t>(st.st_size);
        out.resize(want + 1);
        std::size_t have = 0;
        for (;;) {
            if (have == out.size()) {
                if (have > maxBytes) break;
                out.resize(std::min(maxBytes + 1, have < (std::size_t(1) << 20) ? have * 2 + 4096 : have + have / 2));
            }
            ssize_t n = ::read(fd, out.data() + have, out.size() - have);
            if (n < 0) {
                if (errno == EINTR) continue;
                return Error{"cannot read " + path.string() + ": " + std::strerror(errno)};
            }
            if (n == 0) break;
            have += static_cast<std::size_t>(n);
        }
        if (have > maxBytes)
            return Error{"cannot read " + path.string() + ": it grew beyond " + std::to_string(maxBytes) + " bytes"};
        out.resize(have);
    } catch (const std::bad_alloc&) {
        return Error{"cannot read " + path.string() + ": not enough memory"};
    }
    return okStatus();
}

template <typename Buffer>
Status readFileInto(const fs::path& path, std::size_t maxBytes, Buffer& out) {
    // O_NONBLOCK makes opening a pipe with no writer return at once; a regular file ignores it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Error{"cannot open " + path.string() + ": " + std::strerror(errno)};
    auto done = readOpen<Buffer>(fd, path, maxBytes, out);
    ::close(fd);
    return done;
}

template <typename Buffer>
Result<Buffer> readFile(const fs::path& path, std::size_t maxBytes) {
    Buffer out;
    if (auto done = readFileInto(path, maxBytes, out); !done) return done.error();
    return out;
}

} // namespace

Result<Bytes> readAll(const fs::path& path, std::size_t maxBytes) { return readFile<Bytes>(path, maxBytes); }

Status readInto(const fs::path& path, Bytes& buffer, std::size_t maxBytes) {
    return readFileInto(path, maxBytes, buffer);
}

Result<std::string> readText(const fs::path& path, std::size_t maxBytes) {
    return readFile<std::string>(path, maxBytes);
}

namespace {

// Writes the bytes to a fresh scratch file beside `path` and flushes it to the disk. Returns the
// scratch file's path; on failure nothing is left behind.
Result<fs::path> writeScratch(const fs::path& path, const void* data, std::size_t size) {
    static std::atomic<unsigned> counter{0};
    fs::path tmp;
    int fd = -1;
    // A scratch file of a killed process that had the same id may still lie there: take the next.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        tmp = path;
        tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Error{"cannot create " + tmp.string() + ": " + std::strerror(errno)};
    auto fail = [&](const char* what) -> Error {
        int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return Error{std::string("cannot ") + what + " " + path.string() + ": " + std::strerror(e)};
    };
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("flush");
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        return Error{"cannot close " + tmp.string() + ": " + std::strerror(e)};
    }
    return tmp;
}

} // namespace

namespace {
std::function<void()>& changeListener() {
    static std::function<void()> listener;
    return listener;
}
} // namespace

void setChangeListener(std::function<void()> listener) { changeListener() = std::move(listener); }

void changed() {
    if (const auto& listener = changeListener()) listener();
}

std::function<void(const fs::path&)> seams::beforePlacing;
int seams::renameNoReplaceError = 0;
int seams::linkError = 0;

Status writeAtomic(const fs::path& path, const void* data, std::size_t size) {
    auto tmp = writeScratch(path, data, size);
    if (!tmp) return tmp.error();
    if (seams::beforePlacing) seams::beforePlacing(path);
    if (::rename(tmp->c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp->c_str());
        return Error{"cannot replace " + path.string() + ": " + std::strerror(e)};
    }
    changed();
    return okStatus();
}

namespace {

enum class Move { Done, Taken, Unsupported, Failed };

// Errors by which a file system says it lacks a way of moving, rather than that this move failed.
bool unsupported(int e) {
    return e == ENOSYS || e == EINVAL || e == EPERM || e == EMLINK || e == EOPNOTSUPP;
}

Move judged(int rc, int e) {
    if (rc == 0) return Move::Done;
    if (e == EEXIST) return Move::Taken;
    return unsupported(e) ? Move::Unsupported : Move::Failed;
}

// The kernel's own rename that fails when the target exists.
Move renameNoReplace(const fs::path& from, const fs::path& to, int& e) {
    if (seams::renameNoReplaceError) {
        e = seams::renameNoReplaceError;
        return judged(-1, e);
    }
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1; // RENAME_NOREPLACE
    long rc = ::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), kNoReplace);
    e = errno;
    // EINVAL also means a bad pair of names; the next way reports that one plainly.
    return judged(rc == 0 ? 0 : -1, e);
#else
    (void)from;
    (void)to;
    e = ENOSYS;
    return Move::Unsupported;
#endif
}

// A hard link refuses an existing name in one step; the old name goes afterwards. Folders
// cannot be linked (EPERM), which sends them on to the claim.
Move linkThenUnlink(const fs::path& from, const fs::path& to, int& e) {
    int rc = seams::linkError ? -1 : ::link(from.c_str(), to.c_str());
    e = seams::linkError ? seams::linkError : errno;
    Move m = judged(rc, e);
    if (m != Move::Done) return m;
    // Both names now hold the file, and it is in place. Should the old name refuse to go, the
    // file is kept twice rather than lost (a scratch name is removed by the next renumbering).
    if (::unlink(from.c_str()) != 0)
        log::warn("moved " + from.string() + " to " + to.string() + " but the old name stays: " + std::strerror(errno));
    return Move::Done;
}

// Creates an empty entry of the source's kind at the target, which fails when anything is
// there, then renames the source over it: a file may replace an empty file and a folder an
// empty folder. Nothing else writes an empty entry under a record's name, so the rename replaces
// only the claim made here.
Move claimThenRename(const fs::path& from, const fs::path& to, int& e) {
    struct ::stat st {};
    if (::lstat(from.c_str(), &st) != 0) {
        e = errno;
        return Move::Failed;
    }
    const bool folder = S_ISDIR(st.st_mode);
    int rc = 0;
    if (folder) {
        rc = ::mkdir(to.c_str(), 0700);
    } else {
        int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        rc = fd < 0 ? -1 : ::close(fd);
    }
    if (rc != 0) {
        e = errno;
        return e == EEXIST ? Move::Taken : Move::Failed;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        e = errno;
        if (folder) ::rmdir(to.c_str());
        else ::unlink(to.c_str());
        return Move::Failed;
    }
    return Move::Done;
}

} // namespace

Result<bool> moveNoReplace(const fs::path& from, const fs::path& to) {
    if (seams::beforePlacing) seams::beforePlacing(to);
    int e = 0;
    Move m = renameNoReplace(from, to, e);
    if (m == Move::Unsupported) m = linkThenUnlink(from, to, e);
    if (m == Move::Unsupported) m = claimThenRename(from, to, e);
    switch (m) {
    case Move::Done:
        changed();
        return true;
    case Move::Taken: return false;
    default: return Error{"cannot move " + from.string() + " to " + to.string() + ": " + std::strerror(e)};
    }
}

Result<bool> writeNew(const fs::path& path, const void* data, std::size_t size) {
    auto tmp = writeScratch(path, data, size);
    if (!tmp) return tmp.error();
    auto moved = moveNoReplace(*tmp, path);
    if (!moved || !*moved) ::unlink(tmp->c_str());
    if (!moved) return Error{"cannot create " + path.string() + ": " + moved.error().message};
    return *moved;
}

FileLock::FileLock(FileLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_holder(std::exchange(other.m_holder, 0)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_holder = std::exchange(other.m_holder, 0);
    }
    return *this;
}

// Closing the file is what lets go of the lock.
FileLock::~FileLock() {
    if (m_fd >= 0) ::close(m_fd);
}

Result<FileLock> FileLock::tryTake(const fs::path& path) {
    // Close-on-exec, so that a program the app starts (a picture viewer) never goes on holding
    // the lock after the app has ended.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    // A lock needs no write access: an existing file in a folder we may only read is locked too.
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0) return Error{"cannot open the lock file " + path.string() + ": " + std::strerror(errno)};
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    FileLock lock;
    if (rc != 0) {
        int e = errno;
        if (e != EWOULDBLOCK) {
            ::close(fd);
            return Error{"cannot lock " + path.string() + ": " + std::strerror(e)};
        }
        char text[24] = {};
        ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        if (n > 0) lock.m_holder = std::strtol(text, nullptr, 10);
        return lock;
    }
    // Only the holder writes, so a refused taker changes nothing.
    std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, id.data(), id.size(), 0) != static_cast<ssize_t>(id.size()))
        log::warn("cannot write the process id into " + path.string() + ": " + std::strerror(errno));
    lock.m_fd = fd;
    return lock;
}

bool isScratchName(std::string_view name, long* process) {
    auto at = name.rfind(".tmp");
    if (at == std::string_view::npos || at == 0) return false;
    std::string_view rest = name.substr(at + 4);
    auto sep = rest.find('_');
    if (sep == std::string_view::npos || sep == 0 || sep + 1 == rest.size()) return false;
    auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::string_view pid = rest.substr(0, sep);
    if (!digits(pid) || !digits(rest.substr(sep + 1)) || pid.size() > 18) return false;
    if (process) *process = std::stol(std::string(pid));
    return true;
}

} // namespace bb::files
