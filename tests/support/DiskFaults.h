#pragma once
// Real refusals of the disk for screen tests, which often run as root, where a read-only folder
// still takes every write.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace bb::testing {

/// While it lives, every file of the process stops growing at a few bytes, as on a full disk:
/// a write past the limit fails with EFBIG. The signal the kernel sends with it is ignored so
/// that the write fails instead of ending the test.
class FullDisk {
public:
    static constexpr rlim_t kBytes = 16;

    FullDisk() {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit tight = m_old;
        tight.rlim_cur = kBytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_old{};
    void (*m_handler)(int) = SIG_DFL;
};

/// While it lives, a file cannot be deleted or renamed: marked immutable where the file system
/// and the user allow it (root on ext4), otherwise its folder is made read-only (which stops
/// everyone but root). `works()` says whether either took.
class UndeletableFile {
public:
    explicit UndeletableFile(std::filesystem::path file) : m_file(std::move(file)) {
        m_immutable = setImmutable(true);
        if (!m_immutable) {
            std::error_code ec;
            m_folderMode = std::filesystem::status(m_file.parent_path(), ec).permissions();
            std::filesystem::permissions(m_file.parent_path(),
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec, ec);
            m_readOnly = !ec;
        }
    }
    ~UndeletableFile() {
        if (m_immutable) setImmutable(false);
        std::error_code ec;
        if (m_readOnly) std::filesystem::permissions(m_file.parent_path(), m_folderMode, ec);
    }
    UndeletableFile(const UndeletableFile&) = delete;
    UndeletableFile& operator=(const UndeletableFile&) = delete;

    /// True when a delete of the file is really refused now (tried on a link to it: removing
    /// the link is refused for the same reasons and leaves the file alone).
    bool works() const {
        if (!m_immutable && !m_readOnly) return false;
        const auto probe = m_file.parent_path() / ".undeletable-probe";
        if (::link(m_file.c_str(), probe.c_str()) != 0) return true;  // not even a new name goes in
        const bool removed = ::unlink(probe.c_str()) == 0;
        return !removed;
    }

private:
    bool setImmutable(bool on) {
        const int fd = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    std::filesystem::path m_file;
    bool m_immutable = false, m_readOnly = false;
    std::filesystem::perms m_folderMode = std::filesystem::perms::unknown;
};

} // namespace bb::testing
