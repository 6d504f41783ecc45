// The app's codec against mono's BinaryFormatter, over hand-picked and seeded random records: the
// peer built with the record classes of the first files, and built with those of this version
// (the members added since). Each reads the app's files of its own records; the first files'
// peer also reads the app's files of this version's records, as an older app would.
#include "RecordJson.h"

#include "base/Files.h"
#include "core/records/RecordCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using namespace bb;

namespace {

// The peer's records test the format: counts, arrays and texts of any size, read whole.
constexpr Reading kWhole{.whole = true};
constexpr int kSeed = 20240611;

struct Entry {
    std::string name;
    bool exact = false;        // built as the app builds it: the bytes must match
    std::size_t streamLength;  // the peer's stream without padding
};

// The commands go through a shell; the quotes keep a path with spaces together as one argument.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// One build of the peer and the files it wrote.
struct Peer {
    const char* what;
    const char* exe;
    int randomCount;
    fs::path dir;
    int genStatus = -1;
    std::vector<Entry> entries;

    void generate(const fs::path& base) {
        dir = base / what;
        std::string cmd = std::string(BB_MONO) + " " + exe + " gen " + quoted(dir) + " " + std::to_string(kSeed) + " " +
                          std::to_string(randomCount);
        genStatus = std::system(cmd.c_str());
        std::ifstream manifest(dir / "manifest.txt");
        std::string line;
        while (std::getline(manifest, line)) {
            std::istringstream in(line);
            Entry e;
            std::string form;
            in >> e.name >> form >> e.streamLength;
            e.exact = form == "exact";
            entries.push_back(e);
        }
    }
    files::Bytes bytesOf(const Entry& e) const {
        auto b = files::readAll(dir / (e.name + ".bin"));
        EXPECT_TRUE(b.ok());
        return b.ok() ? *b : files::Bytes{};
    }
    // Writes NAME.ours, the app's file of each record the peer wrote.
    void writeOurs() const {
        for (const auto& e : entries) {
            auto rec = decodeAny(bytesOf(e), kWhole);
            ASSERT_TRUE(rec.ok()) << e.name << ": " << rec.error().message;
            ASSERT_TRUE(files::writeAtomic(dir / (e.name + ".ours"), encode(*rec)).ok());
        }
    }
    // This peer reads every NAME.ours in `files` and compares it with NAME + suffix there.
    void verify(const fs::path& files, const std::string& suffix = ".json") const {
        fs::path report = files / (std::string("verify-") + what + ".txt");
        std::string cmd = std::string(BB_MONO) + " " + exe + " verify " + quoted(files) + " " + suffix + " > " +
                          quoted(report);
        int status = std::system(cmd.c_str());
        EXPECT_EQ(status, 0) << what << " peer: " << files::readText(report).value();
    }
};

// Whether a record holds any of the members added since the first files.
bool holdsAdded(const SSaveData& s) {
    bool any = false;
    SSaveData::forEachAddedMember(s, [&](std::string_view, const auto& f) { any = any || f.has_value(); });
    return any;
}
bool holdsAdded(const AnyRecord& r) {
    if (const auto* s = std::get_if<SSaveData>(&r)) return holdsAdded(*s);
    if (const auto* m = std::get_if<MovieData>(&r)) {
        bool any = m->iFrameLength.has_value();
        if (m->L_FrameData)
            for (const auto& f : *m->L_FrameData) any = any || holdsAdded(*f);
        return any;
    }
    return false;
}

class PeerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("bb-peer-" + std::to_string(::getpid()));
        fs::remove_all(s_dir);
        for (Peer* p : peers()) p->generate(s_dir);
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    void SetUp() override {
        for (const Peer* p : peers()) {
            ASSERT_EQ(p->genStatus, 0) << "the " << p->what << " peer could not write its files";
            ASSERT_GT(p->entries.size(), std::size_t(p->randomCount));
        }
    }

    static std::vector<Peer*> peers() { return {&s_first, &s_added}; }

    static inline fs::path s_dir;
    // The classes of the first record files, and those of this version.
    static inline Peer s_first{"first", BB_PEER_EXE, 300};
    static inline Peer s_added{"added", BB_PEER_ADDED_EXE, 150};
};

TEST_F(PeerTest, PeerFilesDecodeToTheSameRecords) {
    for (const Peer* p : peers()) {
        for (const auto& e : p->entries) {
            SCOPED_TRACE(std::string(p->what) + "/" + e.name);
            auto rec = decodeAny(p->bytesOf(e), kWhole);
            ASSERT_TRUE(rec.ok()) << rec.error().message;
            auto want = recordjson::Json::parse(*files::readText(p->dir / (e.name + ".json")));
            EXPECT_EQ(recordjson::toJson(*rec), want);
        }
    }
}

TEST_F(PeerTest, RecordsBuiltLikeTheAppsEncodeToThePeersBytes) {
    for (const Peer* p : peers()) {
        int compared = 0;
        for (const auto& e : p->entries) {
            if (!e.exact) continue;
            SCOPED_TRACE(std::string(p->what) + "/" + e.name);
            auto bin = p->bytesOf(e);
            auto rec = decodeAny(bin, kWhole);
            ASSERT_TRUE(rec.ok()) << rec.error().message;
            ASSERT_LE(e.streamLength, bin.size());
            bin.resize(e.streamLength);
            EXPECT_EQ(encode(*rec), bin);
            ++compared;
        }
        EXPECT_GT(compared, p->randomCount / 2) << p->what;
    }
}

TEST_F(PeerTest, OurFilesDeserializeInThePeerToEqualObjects) {
    for (const Peer* p : peers()) {
        p->writeOurs();
        p->verify(p->dir);
    }
}

// An older app, whose classes lack the added members, opens this version's files: BinaryFormatter
// reads past the members its class does not have.
TEST_F(PeerTest, OurFilesWithTheAddedMembersOpenInThePeerOfTheFirstFiles) {
    s_added.writeOurs();
    int withAdded = 0;
    for (const auto& e : s_added.entries) {
        auto rec = decodeAny(*files::readAll(s_added.dir / (e.name + ".ours")), kWhole);
        ASSERT_TRUE(rec.ok()) << e.name;
        withAdded += holdsAdded(*rec);
    }
    EXPECT_GT(withAdded, s_added.randomCount / 2);
    s_first.verify(s_added.dir, ".before.json");
}

// Files of the first classes hold none of the added members: every object keeps scale 1 and
// rotation 0, and every frame has no length of its own.
TEST_F(PeerTest, FilesWithoutTheAddedMembersReadWithTheirDefaults) {
    for (const auto& e : s_first.entries) {
        SCOPED_TRACE(e.name);
        auto rec = decodeAny(s_first.bytesOf(e), kWhole);
        ASSERT_TRUE(rec.ok()) << rec.error().message;
        EXPECT_FALSE(holdsAdded(*rec));
        std::vector<const SSaveData*> scenes;
        if (const auto* s = std::get_if<SSaveData>(&*rec)) scenes.push_back(s);
        if (const auto* m = std::get_if<MovieData>(&*rec)) {
            for (std::size_t i = 0; m->L_FrameData && i < m->L_FrameData->size(); ++i) {
                EXPECT_EQ(m->frameLength(i), MovieData::kNoLength);
                scenes.push_back((*m->L_FrameData)[i].get());
            }
        }
        for (const SSaveData* s : scenes) {
            for (std::size_t i : {std::size_t(0), std::size_t(99)}) {
                EXPECT_EQ(SSaveData::scaleAt(s->fEtcScale, i), 1.0f);
                EXPECT_EQ(SSaveData::rotationAt(s->fAvatarRotation, i), 0.0f);
            }
        }
    }
}

} // namespace
