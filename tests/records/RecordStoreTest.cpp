// The record store: listing a folder whole or in steps sets aside what cannot be used (damaged,
// too large, pictures above their limits, refused by the screen) under the names the files had,
// or skips it when that fails, and every other record keeps a number that reads it back.
#include "core/records/RecordStore.h"

#include "base/Base64.h"
#include "base/Files.h"
#include "base/Png.h"
#include "core/records/RecordPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace bb;

namespace {

// A PNG that announces w x h: the signature and header chunk are enough for the limits.
std::string announcedPng(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores sizes with the highest byte first: 900 becomes 0, 0, 3, 132.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    // The header chunk announces 13 data bytes: 8 for the two sizes and the first 5 here. The last
    // four zeros stand where the checksum goes, and no pixel data follows, so only the announced
    // size can be judged.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return base64::encode(b);
}

// The face serves as a label that lets a test recognise the record after renumbering. Without a
// picture argument the record has none, which the store accepts.
ASaveData avatar(const std::string& face, std::optional<std::string> picture = std::nullopt) {
    ASaveData a;
    a.sFace = face;
    a.SAvatarImage = std::move(picture);
    return a;
}

using Avatars = RecordStore<ASaveData>;
using Files = std::map<std::string, RecordFolder::Bytes>;
// What a listing gave: number -> face.
using Faces = std::vector<std::pair<int, std::string>>;

// Gives each test an empty data folder in which stores of different record types keep their own
// subfolders. put() writes raw bytes, so damaged files are as easy to place as encoded records,
// and contents() reads them back for exact comparison.
class RecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_data = fs::temp_directory_path() / ("bb-store-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_data);
        fs::create_directories(m_data);
    }
    void TearDown() override { fs::remove_all(m_data); }
    static void put(const fs::path& folder, const std::string& name, const RecordFolder::Bytes& bytes) {
        fs::create_directories(folder);
        ASSERT_TRUE(files::writeAtomic(folder / name, bytes).ok());
    }
    static void put(const fs::path& folder, const Files& files) {
        // An empty map writes nothing and creates no folder, which is what the "no folder" case
        // relies on.
        for (const auto& [name, bytes] : files) put(folder, name, bytes);
    }
    // Compares bytes, not text, because encoded records are binary. A missing folder gives an
    // empty map.
    static Files contents(const fs::path& dir) {
        Files out;
        if (!fs::exists(dir)) return out;
        for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = *files::readAll(e.path());
        return out;
    }
    // Keeps the order of the listing; each record must have a face, since it is dereferenced
    // unchecked.
    static Faces faces(const std::vector<ListedRecord<ASaveData>>& l) {
        Faces out;
        for (const auto& r : l) out.emplace_back(r.number, *r.record.sFace);
        return out;
    }
    static std::vector<std::string> facesOnly(const std::vector<ListedRecord<ASaveData>>& l) {
        std::vector<std::string> out;
        for (const auto& r : l) out.push_back(*r.record.sFace);
        return out;
    }
    fs::path m_data;
};

TEST_F(RecordStoreTest, EveryFolderStateListsTheSameWholeOrInSteps) {
    const auto good = [](const std::string& face) { return encode(avatar(face)); };
    // The screen's own rule: an avatar whose face is "refused" cannot be shown.
    const Avatars::Keep<ASaveData> keep = [](ASaveData&& a) -> Result<ASaveData> {
        // An error from this rule has the same effect as a damaged file: the record is left out
        // and its file set aside.
        if (a.sFace == "refused") return Error{"the screen cannot show it"};
        // The parameter has a name and so counts as an lvalue; std::move lets the record move into
        // the Result.
        return std::move(a);
    };
    Files full;
    for (int n = 0; n < Avatars::kMaxRecords; ++n) full[std::to_string(n)] = good("f" + std::to_string(n));
    struct Case {
        const char* what;
        Files files;
        Faces listed;                     // number -> face, in file order
        // Must be in sorted order, because it is compared with names read from a map.
        std::vector<std::string> broken;  // names in the broken folder afterwards
    };
    // In "damaged files" the bad 0 and the empty 4 go to the broken folder, and 1 and 5 become 0
    // and 1. In "foreign names" -3, 07 and 9 are all valid numbers and sort to 0, 1 and 2, while
    // the two text names are set aside. The full folder has no list here; it is recognised by its
    // size below.
    const std::vector<Case> cases = {
        {"no folder", {}, {}, {}},
        {"dense", {{"0", good("a")}, {"1", good("b")}}, {{0, "a"}, {1, "b"}}, {}},
        {"gaps", {{"0", good("a")}, {"3", good("b")}, {"17", good("c")}}, {{0, "a"}, {1, "b"}, {2, "c"}}, {}},
        {"damaged files", {{"0", {1, 2, 3}}, {"1", good("a")}, {"4", {}}, {"5", good("b")}},
         {{0, "a"}, {1, "b"}},
         {"0", "4"}},
        {"refused by the screen", {{"0", good("a")}, {"1", good("refused")}, {"2", good("b")}},
         {{0, "a"}, {1, "b"}},
         {"1"}},
        {"foreign names", {{"notes.txt", {7}}, {"-3", good("a")}, {"07", good("b")}, {"x1", {8}}, {"9", good("c")}},
         {{0, "a"}, {1, "b"}, {2, "c"}},
         {"notes.txt", "x1"}},
        {"a full folder", full, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Listing renumbers and moves files, so each way of listing needs its own copy of the same
        // starting state.
        const fs::path whole = m_data / "whole", stepped = m_data / "stepped";
        fs::remove_all(whole);
        fs::remove_all(stepped);
        for (const fs::path& d : {whole, stepped}) put(d / "Avatar", c.files);

        Avatars wholeStore(whole);
        const auto listed = wholeStore.list<ASaveData>(keep);
        if (c.files.size() == full.size()) {
            ASSERT_EQ(listed.size(), full.size());
            // The files were already numbered without gaps, so the last record keeps the highest
            // number a store may use.
            EXPECT_EQ(listed.back().number, Avatars::kMaxRecords - 1);
            EXPECT_TRUE(wholeStore.full());
        } else {
            EXPECT_EQ(faces(listed), c.listed);
            EXPECT_FALSE(wholeStore.full());
        }
        // Everything unusable could be moved away here, so the numbers have no gaps and the next
        // free one equals the count.
        EXPECT_EQ(wholeStore.next(), static_cast<int>(listed.size()));
        std::vector<std::string> broken;
        for (const auto& [name, bytes] : contents(wholeStore.brokenPath())) broken.push_back(name);
        EXPECT_EQ(broken, c.broken);
        // Checks that the listed numbers are valid after the renumbering, not the names the files
        // had before.
        for (const auto& r : listed) EXPECT_EQ(wholeStore.read(r.number)->sFace, r.record.sFace);
        // Listing must not create a folder that was missing.
        EXPECT_EQ(fs::exists(wholeStore.path()), !c.files.empty());

        // In steps of three, the entries taken as they come: the same records, numbers and files.
        Avatars stepStore(stepped);
        RecordListing<ASaveData> listing(stepStore, keep);
        std::vector<ListedRecord<ASaveData>> taken;
        while (listing.step(3)) listing.take(taken);
        EXPECT_TRUE(listing.done());
        EXPECT_FALSE(listing.changed());
        // Records taken along the way carry numbers from before the last gaps were closed, and
        // numberNow() gives the present ones. This has to come before rest() is appended, whose
        // numbers are already current and must not be converted again.
        for (auto& r : taken) r.number = listing.numberNow(r.number);
        // The loop ends as soon as step() returns false, so records delivered by that last call
        // can still be waiting here.
        auto rest = listing.rest();
        taken.insert(taken.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
        EXPECT_EQ(faces(taken), faces(listed));
        EXPECT_EQ(contents(stepStore.path()), contents(wholeStore.path()));
        EXPECT_EQ(contents(stepStore.brokenPath()), contents(wholeStore.brokenPath()));
    }
}

TEST_F(RecordStoreTest, StepsFromSeveralThreadsListWhatOneThreadLists) {
    Files files;
    // The names 0, 2, 4 up to 118 leave a gap after each file. Every n with n % 7 == 3, from 3 to
    // 59, holds a single byte that does not decode: 9 damaged files and 51 good records.
    for (int n = 0; n < 60; ++n)
        files[std::to_string(n * 2)] = n % 7 == 3 ? RecordFolder::Bytes{9} : encode(avatar("f" + std::to_string(n)));
    put(m_data / "one" / "Avatar", files);
    put(m_data / "many" / "Avatar", files);
    Avatars one(m_data / "one"), many(m_data / "many");
    // The listing by a single thread, on an identical folder, is the reference for the shared one.
    const auto expected = one.list();

    RecordListing<ASaveData> listing(many);
    std::vector<std::thread> workers;
    // All four workers step the same listing, so step() has to share out the files without
    // checking one twice or dropping one, while take() runs on this thread.
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&listing] {
            while (listing.step(1)) {
            }
        });
    // The interface thread only takes what was delivered, while the workers check.
    std::vector<ListedRecord<ASaveData>> taken;
    while (!listing.done()) listing.take(taken);
    for (auto& w : workers) w.join();
    // done() can turn true after the last take() in the loop, so whatever arrived in between is
    // collected here.
    listing.take(taken);
    // Threads finish in any order, so the records are put back in file order before the
    // comparison.
    std::sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    for (auto& r : taken) r.number = listing.numberNow(r.number);
    EXPECT_EQ(faces(taken), faces(expected));
    EXPECT_EQ(contents(many.path()), contents(one.path()));
    EXPECT_EQ(contents(many.brokenPath()), contents(one.brokenPath()));
}

TEST_F(RecordStoreTest, PreferredFilesAreCheckedFirstInTheOrderAsked) {
    for (int n = 0; n < 6; ++n) put(m_data / "Avatar", std::to_string(n), encode(avatar(std::to_string(n))));
    Avatars store(m_data);
    RecordListing<ASaveData> listing(store);
    // Checks file 0 before any preference is given.
    listing.step(1);
    // 0 has been checked already and 99 does not exist, so both are passed over. 4 and 2 come
    // next, then the remaining 1, 3 and 5 in their usual order.
    listing.prefer({4, 0, 2, 99});
    while (listing.step(1)) {
    }
    std::vector<ListedRecord<ASaveData>> taken;
    // Taken once at the end, so the order of the records is the order in which they were checked.
    listing.take(taken);
    EXPECT_EQ(facesOnly(taken), (std::vector<std::string>{"0", "4", "2", "1", "3", "5"}));
    EXPECT_EQ(listing.numberNow(5), 5);
    // Six files have the numbers 0 to 5; a number without a record gives -1.
    EXPECT_EQ(listing.numberNow(6), -1);
}

TEST_F(RecordStoreTest, UnusableRecordsAreSetAsideUnderTheirOwnNames) {
    Avatars store(m_data);
    Picture small(30, 40);
    // A real encoded picture, since this record has to pass every check and not only the one on
    // the announced size.
    std::string fits = base64::encode(*png::encode(small));
    put(store.path(), "0", encode(avatar("a", fits)));
    put(store.path(), "3", {1, 2, 3});                                          // does not decode
    put(store.path(), "5", encode(avatar("b")));                                 // no picture: allowed
    put(store.path(), "8", encode(avatar("giant", announcedPng(16384, 16384)))); // above the limit
    put(store.path(), "9", encode(avatar("c", "not base64!")));                  // no PNG at all
    put(store.path(), "12", encode(avatar("d")));
    auto listing = store.list();
    EXPECT_EQ(facesOnly(listing), (std::vector<std::string>{"a", "b", "d"}));
    // The good files 0, 5 and 12 close up to 0, 1 and 2.
    for (std::size_t i = 0; i < listing.size(); ++i) EXPECT_EQ(listing[i].number, static_cast<int>(i));
    EXPECT_EQ(store.next(), 3);
    EXPECT_EQ(store.numbers(), (std::vector<int>{0, 1, 2}));
    // In sorted order these three were the files at positions 1, 3 and 4, so finding them as 3, 8
    // and 9 shows that the original names were used.
    for (const char* name : {"3", "8", "9"}) EXPECT_TRUE(fs::exists(store.brokenPath() / name)) << name;
}

TEST_F(RecordStoreTest, WhenNothingCanBeSetAsideEveryRecordStaysListedByItsNumber) {
    Avatars store(m_data);
    put(store.path(), "0", encode(avatar("a")));
    put(store.path(), "1", {9, 9});
    put(store.path(), "2", encode(avatar("b")));
    put(store.path(), "x", {1});
    // With a regular file in its place the broken folder cannot be created, so the damaged 1 and
    // the stray x have to stay.
    ASSERT_TRUE(files::writeAtomic(m_data / "Broken", std::string("a file")).ok());
    auto listing = store.list();
    EXPECT_EQ(facesOnly(listing), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(listing.size(), 2u);
    // The damaged file still holds number 1, so the second record keeps 2. Its number must not be
    // taken from its position in the listing.
    EXPECT_EQ(listing[1].number, 2);
    // One above the highest number in use, not the count of 2 usable records; otherwise a new
    // record would aim at a taken name.
    EXPECT_EQ(store.next(), 3);
    EXPECT_EQ(*files::readAll(store.fileOf(1)), (RecordFolder::Bytes{9, 9}));
}

TEST_F(RecordStoreTest, ScenePicturesHaveTheirOwnLimits) {
    RecordStore<SSaveData> store(m_data);
    auto scene = [](std::string thumb, std::optional<std::string> placed) {
        SSaveData s;
        s.SSceneImage = std::move(thumb);
        // The first entry has no picture and the second holds the one under test, so the check
        // must pass over gaps in the list.
        s.SAvatarImage = std::vector<OptString>{std::nullopt, std::move(placed)};
        return encode(s);
    };
    // Record 0 stays within both limits. Record 1 has a scene picture one pixel too wide at 297,
    // and record 2 a placed picture that is too wide at 4097, so each fails for one reason only.
    put(store.path(), "0", scene(announcedPng(296, 296), announcedPng(900, 1600)));
    put(store.path(), "1", scene(announcedPng(297, 296), std::nullopt));
    put(store.path(), "2", scene(announcedPng(296, 296), announcedPng(4097, 10)));
    auto listing = store.list();
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing[0].number, 0);
    EXPECT_TRUE(fs::exists(store.brokenPath() / "1"));
    EXPECT_TRUE(fs::exists(store.brokenPath() / "2"));
    // A movie is checked frame by frame.
    MovieData movie;
    SSaveData bad;
    bad.SSceneImage = announcedPng(1000, 1000);
    // The first frame is acceptable and only the second is not, so a check that stopped after one
    // frame would let the movie through.
    movie.L_FrameData->add(SSaveData{});
    movie.L_FrameData->add(bad);
    RecordStore<MovieData> movies(m_data);
    put(movies.path(), "0", encode(movie));
    // One bad frame rejects the whole movie, and the direct call below gives the same verdict
    // without any file.
    EXPECT_TRUE(movies.list().empty());
    EXPECT_FALSE(pictures::check(movie).ok());
}

TEST_F(RecordStoreTest, FilesAboveTheSizeLimitAreSetAsideUnread) {
    RecordStore<SSaveData> store(m_data);
    put(store.path(), "0", encode(SSaveData{}));
    {
        // A sparse file: large on paper, no disk space used.
        fs::path big = store.fileOf(1);
        ASSERT_TRUE(files::writeAtomic(big, std::string("x")).ok());
        // Exactly one byte above the limit. Growing the file this way fills it with zeros that
        // most file systems do not store.
        fs::resize_file(big, RecordFolder::kMaxFileBytes + 1);
    }
    EXPECT_EQ(store.list().size(), 1u);
    EXPECT_TRUE(fs::exists(store.brokenPath() / "1"));
}

} // namespace
