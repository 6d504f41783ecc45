#include "base/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace bb::files {
namespace fs = std::filesystem;

Result<Bytes> readAll(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Error{"cannot open " + path.string() + ": " + std::strerror(errno)};
    Bytes out;
    std::uint8_t buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            return Error{"cannot read " + path.string() + ": " + std::strerror(e)};
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

Result<std::string> readText(const fs::path& path) {
    auto bytes = readAll(path);
    if (!bytes) return bytes.error();
    return std::string(bytes->begin(), bytes->end());
}

Status writeAtomic(const fs::path& path, const void* data, std::size_t size) {
    static std::atomic<unsigned> counter{0};
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Error{"cannot create " + tmp.string() + ": " + std::strerror(errno)};
    auto fail = [&](const char* what) -> Status {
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
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        return Error{"cannot replace " + path.string() + ": " + std::strerror(e)};
    }
    return okStatus();
}

} // namespace bb::files
