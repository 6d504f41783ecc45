// The app's codec against mono's BinaryFormatter, over hand-picked and seeded random records.
#include "RecordJson.h"

#include "base/Files.h"
#include "core/records/RecordCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace bb;

namespace {

// The peer's records test the format: counts, arrays and texts of any size, read whole.
constexpr Reading kWhole{.whole = true};
constexpr int kSeed = 20240611;
constexpr int kRandomCount = 300;

struct Entry {
    std::string name;
    bool exact = false;        // built as the app builds it: the bytes must match
    std::size_t streamLength;  // the peer's stream without padding
};

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

class PeerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("bb-peer-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        std::string cmd = std::string(BB_MONO) + " " + BB_PEER_EXE + " gen " + quoted(s_dir) + " " +
                          std::to_string(kSeed) + " " + std::to_string(kRandomCount);
        s_genStatus = std::system(cmd.c_str());
        std::ifstream manifest(s_dir / "manifest.txt");
        std::string line;
        while (std::getline(manifest, line)) {
            std::istringstream in(line);
            Entry e;
            std::string form;
            in >> e.name >> form >> e.streamLength;
            e.exact = form == "exact";
            s_entries.push_back(e);
        }
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    void SetUp() override {
        ASSERT_EQ(s_genStatus, 0) << "the peer could not write its files";
        ASSERT_GT(s_entries.size(), std::size_t(kRandomCount));
    }

    static files::Bytes bytesOf(const Entry& e) {
        auto b = files::readAll(s_dir / (e.name + ".bin"));
        EXPECT_TRUE(b.ok());
        return b.ok() ? *b : files::Bytes{};
    }

    static inline fs::path s_dir;
    static inline int s_genStatus = -1;
    static inline std::vector<Entry> s_entries;
};

TEST_F(PeerTest, PeerFilesDecodeToTheSameRecords) {
    for (const auto& e : s_entries) {
        SCOPED_TRACE(e.name);
        auto rec = decodeAny(bytesOf(e), kWhole);
        ASSERT_TRUE(rec.ok()) << rec.error().message;
        auto want = recordjson::Json::parse(*files::readText(s_dir / (e.name + ".json")));
        EXPECT_EQ(recordjson::toJson(*rec), want);
    }
}

TEST_F(PeerTest, RecordsBuiltLikeTheAppsEncodeToThePeersBytes) {
    int compared = 0;
    for (const auto& e : s_entries) {
        if (!e.exact) continue;
        SCOPED_TRACE(e.name);
        auto bin = bytesOf(e);
        auto rec = decodeAny(bin, kWhole);
        ASSERT_TRUE(rec.ok()) << rec.error().message;
        ASSERT_LE(e.streamLength, bin.size());
        bin.resize(e.streamLength);
        EXPECT_EQ(encode(*rec), bin);
        ++compared;
    }
    EXPECT_GT(compared, kRandomCount / 2);
}

TEST_F(PeerTest, OurFilesDeserializeInThePeerToEqualObjects) {
    for (const auto& e : s_entries) {
        auto rec = decodeAny(bytesOf(e), kWhole);
        ASSERT_TRUE(rec.ok()) << e.name << ": " << rec.error().message;
        ASSERT_TRUE(files::writeAtomic(s_dir / (e.name + ".ours"), encode(*rec)).ok());
    }
    fs::path report = s_dir / "verify.txt";
    std::string cmd = std::string(BB_MONO) + " " + BB_PEER_EXE + " verify " + quoted(s_dir) + " > " + quoted(report);
    int status = std::system(cmd.c_str());
    EXPECT_EQ(status, 0) << files::readText(report).value();
}

} // namespace
