// Reading user files: only regular files, never blocking, never more than the caller allows.
#include "base/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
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

} // namespace
