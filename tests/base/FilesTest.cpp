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

} // namespace
