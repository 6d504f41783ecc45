#include "base/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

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

Status writeAtomic(const fs::path& path, const void* data, std::size_t size) {
    auto tmp = writeScratch(path, data, size);
    if (!tmp) return tmp.error();
    if (::rename(tmp->c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp->c_str());
        return Error{"cannot replace " + path.string() + ": " + std::strerror(e)};
    }
    return okStatus();
}

Result<bool> writeNew(const fs::path& path, const void* data, std::size_t size) {
    auto tmp = writeScratch(path, data, size);
    if (!tmp) return tmp.error();
    // link() refuses an existing name in one step, so no other writer can slip in between a check
    // and the write.
    int rc = ::link(tmp->c_str(), path.c_str());
    int e = errno;
    ::unlink(tmp->c_str());
    if (rc == 0) return true;
    if (e == EEXIST) return false;
    return Error{"cannot create " + path.string() + ": " + std::strerror(e)};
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
