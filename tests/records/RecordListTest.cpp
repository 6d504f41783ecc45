// Listing a record folder: records that cannot be used (damaged, too large, pictures above their
// limits) are set aside under their own names, or skipped when that fails, and every other record
// keeps a number that reads it back.
#include "core/records/RecordList.h"

#include "base/Base64.h"
#include "base/Files.h"
#include "base/Png.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace bb;

namespace {

// A PNG that announces w x h: the signature and header chunk are enough for the limits.
std::string announcedPng(std::uint32_t w, std::uint32_t h) {
    // The eight signature bytes, then the header chunk's length, 13, and its type. The 13 bytes
    // are width, height and the five settings added below.
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    // Eight bits per channel with alpha, then three zero settings. The last four bytes stand where
    // the checksum belongs and are not computed, so the result serves only checks that stop at the
    // announced size.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return base64::encode(b);
}

// `face` doubles as a label by which faces() tells the listed records apart. Without a picture the
// field stays null, which is allowed.
ASaveData avatar(const std::string& face, std::optional<std::string> picture = std::nullopt) {
    ASaveData a;
    a.sFace = face;
    a.SAvatarImage = std::move(picture);
    return a;
}

class RecordListTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_data = fs::temp_directory_path() / ("bb-list-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_data);
        fs::create_directories(m_data);
    }
    void TearDown() override { fs::remove_all(m_data); }
    // Writes under any name and with any bytes, past the folder's own write(), so tests can leave
    // gaps, strays and damaged records.
    void put(RecordFolder& f, const std::string& name, const RecordFolder::Bytes& bytes) {
        fs::create_directories(f.path());
        ASSERT_TRUE(files::writeAtomic(f.path() / name, bytes).ok());
    }
    static std::vector<std::string> faces(const RecordListing<ASaveData>& l) {
        std::vector<std::string> out;
        // Dereferences the face unchecked, so it suits only records made with avatar() or others
        // that have one.
        for (const auto& r : l.records) out.push_back(*r.record.sFace);
        return out;
    }
    fs::path m_data;
};

TEST_F(RecordListTest, UnusableRecordsAreSetAsideUnderTheirOwnNames) {
    RecordFolder folder(m_data, "Avatar");
    Picture small(30, 40);
    // A complete, real PNG, in contrast to the announced ones, so one record passes the limits
    // with a picture that could be shown.
    std::string fits = base64::encode(*png::encode(small));
    put(folder, "0", encode(avatar("a", fits)));
    put(folder, "3", {1, 2, 3});                                          // does not decode
    put(folder, "5", encode(avatar("b")));                                 // no picture: allowed
    put(folder, "8", encode(avatar("giant", announcedPng(16384, 16384)))); // above the limit
    put(folder, "9", encode(avatar("c", "not base64!")));                  // no PNG at all
    put(folder, "12", encode(avatar("d")));
    auto listing = listRecords<ASaveData>(folder);
    EXPECT_EQ(faces(listing), (std::vector<std::string>{"a", "b", "d"}));
    // After 3, 8 and 9 are set aside, the files 0, 5 and 12 close up to 0, 1 and 2, and each
    // listed number has to match the file on disk.
    for (std::size_t i = 0; i < listing.records.size(); ++i) EXPECT_EQ(listing.records[i].number, static_cast<int>(i));
    EXPECT_EQ(listing.next, 3);
    EXPECT_EQ(folder.numbers(), (std::vector<int>{0, 1, 2}));
    // The names are the ones from before any renumbering, so a user can recognise the file that
    // was set aside.
    for (const char* name : {"3", "8", "9"}) EXPECT_TRUE(fs::exists(folder.brokenPath() / name)) << name;
}

TEST_F(RecordListTest, WhenNothingCanBeSetAsideEveryRecordStaysListedByItsNumber) {
    RecordFolder folder(m_data, "Avatar");
    put(folder, "0", encode(avatar("a")));
    put(folder, "1", {9, 9});
    put(folder, "2", encode(avatar("b")));
    put(folder, "x", {1});
    // A file named Broken keeps the folder of that name from being created, so every attempt to
    // set something aside fails.
    ASSERT_TRUE(files::writeAtomic(m_data / "Broken", std::string("a file")).ok());
    auto listing = listRecords<ASaveData>(folder);
    EXPECT_EQ(faces(listing), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(listing.records.size(), 2u);
    // The damaged record still occupies 1, so "b" keeps 2. The position in the list (1) and the
    // record number (2) differ here; use `number` to read a record back.
    EXPECT_EQ(listing.records[1].number, 2);
    // The next number comes after the last file, not from the count of usable records, which is 2.
    EXPECT_EQ(listing.next, 3);
    EXPECT_EQ(*folder.read(1), (RecordFolder::Bytes{9, 9}));
}

TEST_F(RecordListTest, ScenePicturesHaveTheirOwnLimits) {
    RecordFolder folder(m_data, "Scene");
    auto scene = [](std::string thumb, std::optional<std::string> placed) {
        SSaveData s;
        s.SSceneImage = std::move(thumb);
        // The first slot is null on purpose: the check has to accept it and still go on to the
        // second.
        s.SAvatarImage = std::vector<OptString>{std::nullopt, std::move(placed)};
        return encode(s);
    };
    // Record 0 has a thumbnail of exactly 296 x 296 and passes. Record 1 is one pixel wider and
    // fails by its thumbnail alone; record 2 has a good thumbnail and fails by its placed picture,
    // 4097 wide.
    put(folder, "0", scene(announcedPng(296, 296), announcedPng(900, 1600)));
    put(folder, "1", scene(announcedPng(297, 296), std::nullopt));
    put(folder, "2", scene(announcedPng(296, 296), announcedPng(4097, 10)));
    auto listing = listRecords<SSaveData>(folder);
    ASSERT_EQ(listing.records.size(), 1u);
    EXPECT_EQ(listing.records[0].number, 0);
    EXPECT_TRUE(fs::exists(folder.brokenPath() / "1"));
    EXPECT_TRUE(fs::exists(folder.brokenPath() / "2"));
    // A movie is checked frame by frame.
    MovieData movie;
    SSaveData bad;
    bad.SSceneImage = announcedPng(1000, 1000);
    // The harmless frame comes first, so a check that stopped after one frame would let the movie
    // through.
    movie.L_FrameData->add(SSaveData{});
    movie.L_FrameData->add(bad);
    RecordFolder movies(m_data, "Movie");
    put(movies, "0", encode(movie));
    EXPECT_TRUE(listRecords<MovieData>(movies).records.empty());
    // Asks the picture check directly, which shows that the movie is refused for its pictures and
    // not because it fails to decode.
    EXPECT_FALSE(pictures::check(movie).ok());
}

TEST_F(RecordListTest, FilesAboveTheSizeLimitAreSetAsideUnread) {
    RecordFolder folder(m_data, "Scene");
    put(folder, "0", encode(SSaveData{}));
    fs::create_directories(folder.path());
    {
        // A sparse file: large on paper, no disk space used.
        fs::path big = folder.path() / "1";
        ASSERT_TRUE(files::writeAtomic(big, std::string("x")).ok());
        // One byte above the limit, the smallest size that has to be refused.
        fs::resize_file(big, RecordFolder::kMaxFileBytes + 1);
    }
    auto listing = listRecords<SSaveData>(folder);
    EXPECT_EQ(listing.records.size(), 1u);
    EXPECT_TRUE(fs::exists(folder.brokenPath() / "1"));
}

} // namespace
