// Reading user files: only regular files, never blocking, never more than the caller allows.
// Placing new files: never over an existing entry, whichever way the file system allows.
#include "base/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace bb;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        m_dir = fs::temp_directory_path() / ("bb-files-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(FilesTest, ReadsRegularFilesWithinTheLimit) {
    std::string text(100000, 'x');
    ASSERT_TRUE(files::writeAtomic(m_dir / "a", text).ok());
    EXPECT_EQ(*files::readText(m_dir / "a"), text);
    EXPECT_EQ(*files::readText(m_dir / "a", 100000), text);
    auto over = files::readText(m_dir / "a", 99999);
    ASSERT_FALSE(over.ok());
    EXPECT_NE(over.error().message.find("more than 99999"), std::string::npos) << over.error().message;
    ASSERT_TRUE(files::writeAtomic(m_dir / "empty", std::string()).ok());
    EXPECT_TRUE(files::readAll(m_dir / "empty")->empty());
    // A link to a regular file is read like the file.
    fs::create_symlink(m_dir / "a", m_dir / "link");
    EXPECT_EQ(files::readAll(m_dir / "link")->size(), text.size());
}

TEST_F(FilesTest, OneBufferReadsFileAfterFileExactly) {
    const std::vector<std::string> texts{std::string(300000, 'a'), "bc", std::string(), std::string(70000, 'd')};
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(files::writeAtomic(m_dir / std::to_string(i), texts[i]).ok());
    files::Bytes buffer;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(files::readInto(m_dir / std::to_string(i), buffer).ok()) << i;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), texts[i]) << i;
    }
    // A refused file reports why, and the buffer is fine to use for the next.
    ASSERT_FALSE(files::readInto(m_dir / "0", buffer, 1000).ok());
    ASSERT_TRUE(files::readInto(m_dir / "1", buffer).ok());
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "bc");
}

TEST_F(FilesTest, SpecialFilesAreRefusedAtOnce) {
    // Each of these would block or never end if it were read like a file.
    ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", m_dir / "zero");
    fs::create_directories(m_dir / "dir");
    for (const char* name : {"fifo", "zero", "dir"}) {
        auto r = files::readAll(m_dir / name);
        ASSERT_FALSE(r.ok()) << name;
        EXPECT_NE(r.error().message.find(name), std::string::npos) << r.error().message;
    }
    EXPECT_FALSE(files::readAll(m_dir / "missing").ok());
}

// Each way of moving without replacing, forced in turn as on a file system that lacks the ways
// before it: the kernel's rename, a hard link, and the claim of the name by an empty entry.
const std::vector<std::pair<int, int>> kWays = {{0, 0}, {ENOSYS, 0}, {ENOSYS, EMLINK}};

struct Ways {
    Ways(int renameError, int linkError) {
        files::seams::renameNoReplaceError = renameError;
        files::seams::linkError = linkError;
    }
    ~Ways() {
        files::seams::renameNoReplaceError = files::seams::linkError = 0;
        files::seams::beforePlacing = nullptr;
    }
};

std::string trace(int renameError, int linkError) {
    return "rename error " + std::to_string(renameError) + ", link error " + std::to_string(linkError);
}

TEST_F(FilesTest, MoveNoReplaceMovesOnlyToAFreeName) {
    enum What { File, Folder, Nothing };
    struct Case {
        const char* what;
        What source;
        What target;
        bool danglingTarget;
        bool moved;
    };
    const std::vector<Case> cases = {
        {"a file to a free name", File, Nothing, false, true},
        {"a file onto a file", File, File, false, false},
        {"a file onto a folder", File, Folder, false, false},
        {"a file onto a link to nothing", File, Nothing, true, false},
        {"a folder to a free name", Folder, Nothing, false, true},
        {"a folder onto a file", Folder, File, false, false},
        {"a folder onto an empty folder", Folder, Folder, false, false},
    };
    for (const auto& [renameError, linkError] : kWays) {
        Ways ways(renameError, linkError);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + trace(renameError, linkError));
            fs::remove_all(m_dir);
            fs::create_directories(m_dir);
            const fs::path from = m_dir / "from", to = m_dir / "to";
            if (c.source == File) {
                ASSERT_TRUE(files::writeAtomic(from, std::string("source")).ok());
            } else {
                fs::create_directories(from / "inside");
            }
            if (c.target == File) { ASSERT_TRUE(files::writeAtomic(to, std::string("target")).ok()); }
            if (c.target == Folder) fs::create_directories(to);
            if (c.danglingTarget) fs::create_symlink(m_dir / "nowhere", to);

            auto moved = files::moveNoReplace(from, to);
            ASSERT_TRUE(moved.ok()) << moved.error().message;
            EXPECT_EQ(*moved, c.moved);
            EXPECT_EQ(fs::exists(fs::symlink_status(from)), !c.moved);
            if (c.moved && c.source == File) { EXPECT_EQ(*files::readText(to), "source"); }
            if (c.moved && c.source == Folder) { EXPECT_TRUE(fs::is_directory(to / "inside")); }
            if (!c.moved && c.target == File) { EXPECT_EQ(*files::readText(to), "target"); }
            if (!c.moved && c.target == Folder) { EXPECT_TRUE(fs::is_empty(to)); }
            if (c.danglingTarget) { EXPECT_TRUE(fs::is_symlink(fs::symlink_status(to))); }
            // Only the two names the case made are there: no claim or link is left behind.
            const bool targetThere = c.target != Nothing || c.danglingTarget;
            EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()),
                      c.moved ? 1 : 1 + (targetThere ? 1 : 0));
        }
        EXPECT_FALSE(files::moveNoReplace(m_dir / "missing", m_dir / "elsewhere").ok());
    }
}

// Another writer takes the name after the scratch file is finished and before it is moved:
// writeNew reports the name taken, leaves that writer's file alone and leaves no scratch file.
TEST_F(FilesTest, WriteNewNeverReplacesAFileThatAppearsJustBeforeTheMove) {
    for (const auto& [renameError, linkError] : kWays) {
        SCOPED_TRACE(trace(renameError, linkError));
        Ways ways(renameError, linkError);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const fs::path target = m_dir / "7";
        files::seams::beforePlacing = [&](const fs::path& p) {
            if (p == target && !fs::exists(p)) std::ofstream(p, std::ios::binary) << "other";
        };
        auto written = files::writeNew(target, std::string("mine").data(), 4);
        ASSERT_TRUE(written.ok()) << written.error().message;
        EXPECT_FALSE(*written);
        EXPECT_EQ(*files::readText(target), "other");
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);

        files::seams::beforePlacing = nullptr;
        const fs::path fresh = m_dir / "8";
        written = files::writeNew(fresh, std::string("mine").data(), 4);
        ASSERT_TRUE(written.ok() && *written);
        EXPECT_EQ(*files::readText(fresh), "mine");
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2);
    }
}

// One holder at a time, in this process or another; a holder that dies, even by SIGKILL, lets
// go, and the file it leaves behind is taken again as it is.
TEST_F(FilesTest, AFileLockHasOneHolderAndDiesWithIt) {
    const fs::path path = m_dir / "app.lock";
    {
        auto first = files::FileLock::tryTake(path);
        ASSERT_TRUE(first.ok()) << first.error().message;
        EXPECT_TRUE(first->held());
        auto second = files::FileLock::tryTake(path);
        ASSERT_TRUE(second.ok());
        EXPECT_FALSE(second->held());
        EXPECT_EQ(second->holder(), ::getpid());
        files::FileLock moved = std::move(*first);
        EXPECT_TRUE(moved.held());
        EXPECT_FALSE(files::FileLock::tryTake(path)->held());
    }
    EXPECT_TRUE(files::FileLock::tryTake(path)->held());

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto lock = files::FileLock::tryTake(path);
        char held = lock.ok() && lock->held() ? 1 : 0;
        if (::write(ready[1], &held, 1) != 1) ::_exit(2);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(held, 1);
    EXPECT_FALSE(files::FileLock::tryTake(path)->held());
    EXPECT_EQ(files::FileLock::tryTake(path)->holder(), child);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(files::FileLock::tryTake(path)->held());

    EXPECT_FALSE(files::FileLock::tryTake(m_dir / "missing" / "app.lock").ok());
}

} // namespace
