// Numbered record folders: renumbering, copy, delete and moving strays aside, in temporary folders.
#include "core/records/RecordFolder.h"

#include "base/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <cerrno>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace bb;

namespace {

// Runs RecordFolder against real files in a temporary data folder that is built afresh for each
// test. make() writes files whose text is their own name, the test then renumbers, copies, deletes
// or sets aside, and contents() reads the result back. One map comparison thus shows both which
// names exist and which original file stands behind each. Files set aside are looked for under
// Broken, in a subfolder named like the record folder. The race test also sets hooks in
// files::seams, which live outside the fixture and have to be reset before a round ends.
class RecordFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs running side by side, and the tests
        // within one, out of each other's files.
        m_data = fs::temp_directory_path() /
                 ("bb-folder-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_data);
        fs::create_directories(m_data);
    }
    // remove_all deletes a symbolic link itself and does not follow it, so a test may leave a link
    // to a device behind.
    void TearDown() override { fs::remove_all(m_data); }

    // Creates files whose content is their original name, so moves can be followed.
    void make(const std::string& folder, const std::vector<std::string>& names) {
        // Made even when no names are given, so the empty case in the renumbering table has a
        // folder that exists but holds nothing.
        fs::create_directories(m_data / folder);
        for (const auto& n : names) {
            auto s = files::writeAtomic(m_data / folder / n, n);
            ASSERT_TRUE(s.ok()) << s.error().message;
        }
    }
    // name -> content of every file in a folder.
    std::map<std::string, std::string> contents(const fs::path& dir) {
        // Each entry must be a readable file, because the read result is dereferenced unchecked.
        // Tests that leave a folder or a pipe in place check that entry by its path instead.
        std::map<std::string, std::string> out;
        // A missing folder reads as empty, so an expected {} for the broken folder holds whether
        // or not it was ever created.
        if (!fs::exists(dir)) return out;
        for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = *files::readText(e.path());
        return out;
    }

    fs::path m_data;
};

using Files = std::map<std::string, std::string>;

TEST_F(RecordFolderTest, RenumberingKeepsOrderAndEveryFile) {
    struct Case {
        std::vector<std::string> names;
        Files after;  // new name -> old name
        Files broken;
    };
    // Order goes by numeric value, not by text: "+2" comes before "3", and the int32 extremes land
    // at the ends. "7" and "07" are the same number, and "07" goes first. "2147483648" is one
    // above the range and is set aside like any foreign name. With "-1" and "0", the target name
    // "0" is still held by a file that has to move itself. The parked "renumbering-5-0" counts as
    // 5, so it lands between 3 and 9.
    const std::vector<Case> cases = {
        {{"0", "2", "7"}, {{"0", "0"}, {"1", "2"}, {"2", "7"}}, {}},
        {{"-1", "0"}, {{"0", "-1"}, {"1", "0"}}, {}},
        {{"7", "07"}, {{"0", "07"}, {"1", "7"}}, {}},
        {{"3", "+2", "-2147483648", "2147483647"}, {{"0", "-2147483648"}, {"1", "+2"}, {"2", "3"}, {"3", "2147483647"}}, {}},
        {{"0", "2", "x"}, {{"0", "0"}, {"1", "2"}}, {{"x", "x"}}},
        {{"notes.txt", "3a", "2147483648", "1"}, {{"0", "1"}},
         {{"notes.txt", "notes.txt"}, {"3a", "3a"}, {"2147483648", "2147483648"}}},
        // A renumbering cut short leaves parked files; the next one finishes it in order.
        {{"renumbering-5-0", "3", "9"}, {{"0", "3"}, {"1", "renumbering-5-0"}, {"2", "9"}}, {}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        // Clears the broken folder as well; strays from the previous case would otherwise show up
        // in this one.
        fs::remove_all(m_data);
        make("Scene", c.names);
        RecordFolder folder(m_data, "Scene");
        auto n = folder.renumber();
        ASSERT_TRUE(n.ok()) << n.error().message;
        // The result counts the numbered records only, not the strays that were moved away.
        EXPECT_EQ(*n, static_cast<int>(c.after.size()));
        EXPECT_EQ(contents(folder.path()), c.after);
        EXPECT_EQ(contents(m_data / "Broken" / "Scene"), c.broken);
    }
}

TEST_F(RecordFolderTest, MissingFolderIsEmptyAndStaysMissing) {
    RecordFolder folder(m_data, "Movie");
    EXPECT_EQ(folder.count(), 0);
    // Renumbering a missing folder succeeds with 0 and must not create it; the first write() below
    // does that.
    auto n = folder.renumber();
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(*n, 0);
    EXPECT_FALSE(folder.exists());
    EXPECT_FALSE(folder.read(0).ok());
    ASSERT_TRUE(folder.write(0, {1, 2, 3}).ok());
    EXPECT_TRUE(folder.has(0));
    EXPECT_EQ(*folder.read(0), (RecordFolder::Bytes{1, 2, 3}));
}

TEST_F(RecordFolderTest, CopyShiftsUpAndCopiesTheSource) {
    make("Avatar", {"0", "1", "2", "3", "4"});
    RecordFolder folder(m_data, "Avatar");
    ASSERT_TRUE(folder.copy(3).ok());
    // Five files become six: the old 4 is now 5, and the text of 3 stands at both 3 and 4.
    EXPECT_EQ(contents(folder.path()),
              (Files{{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "3"}, {"5", "4"}}));
    // The numbers now run from 0 to 5, so 6 is the first one without a record to copy.
    EXPECT_FALSE(folder.copy(6).ok());
    EXPECT_FALSE(folder.copy(-1).ok());
}

TEST_F(RecordFolderTest, DeleteThenRenumberClosesTheGap) {
    make("Movie", {"0", "1", "2"});
    RecordFolder folder(m_data, "Movie");
    ASSERT_TRUE(folder.remove(1).ok());
    // The second call fails because remove() leaves the gap at 1 open; record 2 moves down only
    // when renumber() runs.
    EXPECT_FALSE(folder.remove(1).ok());
    ASSERT_EQ(*folder.renumber(), 2);
    EXPECT_EQ(contents(folder.path()), (Files{{"0", "0"}, {"1", "2"}}));
}

TEST_F(RecordFolderTest, QuarantinedFilesNeverCollide) {
    RecordFolder folder(m_data, "Scene");
    // Each round sets aside a file of the same name, so the second and third need the suffixes .1
    // and .2 to keep the earlier ones.
    for (int round = 0; round < 3; ++round) {
        make("Scene", {"0"});
        ASSERT_TRUE(folder.quarantine(0).ok());
    }
    EXPECT_EQ(folder.count(), 0);
    EXPECT_EQ(contents(folder.brokenPath()), (Files{{"0", "0"}, {"0.1", "0"}, {"0.2", "0"}}));
    EXPECT_EQ(folder.brokenPath(), m_data / "Broken" / "Scene");
}

TEST_F(RecordFolderTest, WriteReplacesWholeFileAndLeavesNoTemporaries) {
    RecordFolder folder(m_data, "Avatar");
    // The second write is much shorter than the first, so any bytes left over from the 1000 would
    // show in the read below.
    ASSERT_TRUE(folder.write(0, RecordFolder::Bytes(1000, 7)).ok());
    ASSERT_TRUE(folder.write(0, {9}).ok());
    EXPECT_EQ(*folder.read(0), RecordFolder::Bytes{9});
    EXPECT_EQ(folder.names(), std::vector<std::string>{"0"});
}

// Entries that are not regular files are moved out of the way, or skipped when that fails, and
// never stop the numbering; stray files that cannot move stay and are skipped.
TEST_F(RecordFolderTest, EntriesThatAreNotFilesNeverStopTheNumbering) {
    make("Avatar", {"0", "1", "2", "5"});
    // A folder whose name is a valid number: it must neither count as a record nor keep 5 from
    // moving down to 3.
    fs::create_directories(m_data / "Avatar" / "3");
    RecordFolder folder(m_data, "Avatar");
    ASSERT_EQ(*folder.renumber(), 4);
    EXPECT_EQ(contents(folder.path()), (Files{{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "5"}}));
    EXPECT_TRUE(fs::is_directory(folder.brokenPath() / "3"));

    // Now the broken folder cannot be created: the folder "3" blocks its number, "x" stays.
    fs::remove_all(m_data);
    make("Avatar", {"0", "1", "2", "5", "x"});
    fs::create_directories(m_data / "Avatar" / "3");
    // A regular file named Broken makes it impossible to create a folder beneath it, so nothing
    // can be set aside.
    ASSERT_TRUE(files::writeAtomic(m_data / "Broken", std::string("a file")).ok());
    RecordFolder blocked(m_data, "Avatar");
    ASSERT_EQ(*blocked.renumber(), 4);
    // Number 3 is skipped because its name is taken, so the record from "5" goes to 4. The result
    // 4 above is therefore a count of records, not one more than the highest number.
    EXPECT_EQ(blocked.numbers(), (std::vector<int>{0, 1, 2, 4}));
    // An empty folder "3" shows that no record was moved into it by mistake.
    EXPECT_EQ(contents(blocked.path() / "3"), Files{});
    EXPECT_EQ(*files::readText(blocked.fileOf(4)), "5");
    EXPECT_TRUE(fs::exists(blocked.path() / "x"));
    EXPECT_FALSE(blocked.has(3));
    // Renumbering again changes nothing.
    ASSERT_EQ(*blocked.renumber(), 4);
    EXPECT_EQ(blocked.numbers(), (std::vector<int>{0, 1, 2, 4}));
}

TEST_F(RecordFolderTest, SpecialFilesAreMovedAsideWithoutBeingOpened) {
    make("Scene", {"1"});
    // Opening a pipe for reading normally waits for a writer, and reading /dev/zero never ends, so
    // touching the content of either entry would hang the test.
    ASSERT_EQ(::mkfifo((m_data / "Scene" / "0").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", m_data / "Scene" / "2");
    RecordFolder folder(m_data, "Scene");
    EXPECT_EQ(folder.count(), 1);
    ASSERT_EQ(*folder.renumber(), 1);
    EXPECT_EQ(contents(folder.path()), (Files{{"0", "1"}}));
    // symlink_status looks at the entry itself; status would follow the link and report on
    // /dev/zero.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder.brokenPath() / "0")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.brokenPath() / "2")));
    // Reading never blocks on such an entry, whatever put it there.
    ASSERT_EQ(::mkfifo(folder.fileOf(1).c_str(), 0600), 0);
    // Number 1 was free after the renumbering, so the pipe now sits exactly where read(1) looks.
    // It has to come back with an error instead of waiting.
    EXPECT_FALSE(folder.read(1).ok());
}

TEST_F(RecordFolderTest, WriteNewNeverReplacesAnything) {
    make("Movie", {"0", "1", "2"});
    fs::create_directories(m_data / "Movie" / "4");
    RecordFolder folder(m_data, "Movie");
    // The search starts at the number asked for and takes the first free name: 1 and 2 are files,
    // so the record lands at 3. The next call finds 3 taken and 4 held by a folder, and gets 5.
    EXPECT_EQ(*folder.writeNew(1, {7}), 3);
    EXPECT_EQ(*folder.writeNew(3, {8}), 5);
    EXPECT_EQ(contents(folder.path() / "4"), Files{});
    EXPECT_EQ(*files::readText(folder.fileOf(1)), "1");
    EXPECT_EQ(*folder.read(3), RecordFolder::Bytes{7});
    EXPECT_EQ(*folder.read(5), RecordFolder::Bytes{8});
    RecordFolder fresh(m_data, "Avatar");
    EXPECT_EQ(*fresh.writeNew(0, {1}), 0);
    // A negative number is refused, and the names below show that the attempt left no file behind.
    EXPECT_FALSE(fresh.writeNew(-1, {1}).ok());
    EXPECT_EQ(fresh.names(), std::vector<std::string>{"0"});
}

TEST_F(RecordFolderTest, ASetAsideFileKeepsTheNameItHadBeforeRenumbering) {
    make("Scene", {"4", "9"});
    RecordFolder folder(m_data, "Scene");
    ASSERT_EQ(*folder.renumber(), 2);
    ASSERT_TRUE(folder.quarantine(1).ok());
    // Renumbering turned 4 and 9 into 0 and 1, yet record 1 is set aside as "9". The second
    // renumbering leaves 0 where it is and must not forget that it was once "4".
    EXPECT_EQ(contents(folder.brokenPath()), (Files{{"9", "9"}}));
    ASSERT_EQ(*folder.renumber(), 1);
    ASSERT_TRUE(folder.quarantine(0).ok());
    EXPECT_EQ(contents(folder.brokenPath()), (Files{{"9", "9"}, {"4", "4"}}));
}

TEST_F(RecordFolderTest, ScratchFilesOfKilledSavesAreRemoved) {
    // A scratch name is the target's name, then .tmp, the process id, an underscore and a further
    // number.
    const std::string own = ".tmp" + std::to_string(::getpid()) + "_0";
    // "notes.tmp5_1" has no record number before .tmp, so it is treated as a foreign file and set
    // aside, not deleted.
    make("Avatar", {"0", "1", "0.tmp999999999_3", "1.tmp999999999_0", "1" + own, "notes.tmp5_1"});
    // The cleaning reaches the broken folder too, including a scratch name that carries a .1
    // suffix; "keep" shows that other files there stay.
    make("Broken/Avatar", {"2.tmp77_0", "2.tmp77_1.1", "keep"});
    RecordFolder folder(m_data, "Avatar");
    ASSERT_EQ(*folder.renumber(), 2);
    // A scratch file of this very process may be a save under way: it stays.
    EXPECT_EQ(contents(folder.path()), (Files{{"0", "0"}, {"1", "1"}, {"1" + own, "1" + own}}));
    EXPECT_EQ(contents(folder.brokenPath()), (Files{{"keep", "keep"}, {"notes.tmp5_1", "notes.tmp5_1"}}));
}

// Another writer takes a name at the worst moment: after the folder found it free, just before a
// finished file is moved there. Whatever the operation makes of that, the other writer's file
// stays as it was and none of the folder's own records is lost.
TEST_F(RecordFolderTest, ANameTakenJustBeforeTheMoveIsNeverReplaced) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::string raced;  // what the other writer takes, inside the data folder
        std::function<void(RecordFolder&)> run;
    };
    // Each raced name is one the operation is about to fill. Copying 1 first moves 2 up to 3, and
    // later writes the copy at 1, which the source has left by then. Renumbering moves 5 to 1, and
    // the stray x goes to the broken folder under its own name.
    const std::vector<Case> cases = {
        {"a new record", {"0", "1", "2"}, "Scene/3",
         [](RecordFolder& f) {
             // Number 3 was free when it was chosen and taken before the move, so the record has
             // to go on to 4. The other cases drop their result, since they may either fail or
             // find another way.
             auto n = f.writeNew(1, {'n', 'e', 'w'});
             ASSERT_TRUE(n.ok()) << n.error().message;
             EXPECT_EQ(*n, 4);
         }},
        {"a copy making room", {"0", "1", "2"}, "Scene/3", [](RecordFolder& f) { (void)f.copy(1); }},
        {"a copy writing its file", {"0", "1", "2"}, "Scene/1", [](RecordFolder& f) { (void)f.copy(1); }},
        {"renumbering", {"0", "5"}, "Scene/1", [](RecordFolder& f) { (void)f.renumber(); }},
        {"setting a stray aside", {"0", "x"}, "Broken/Scene/x", [](RecordFolder& f) { (void)f.renumber(); }},
    };
    // Every way the move can be made: the kernel's rename without replacing, a hard link, and the
    // claim that a file system without links falls back on.
    const std::vector<std::pair<int, int>> ways = {{0, 0}, {ENOSYS, 0}, {ENOSYS, EMLINK}};
    // An error of 0 forces nothing. ENOSYS alone rules out the rename and leaves the link; with
    // EMLINK added only the claim remains. Five cases times three ways make 15 rounds.
    for (const auto& [renameError, linkError] : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", rename error " + std::to_string(renameError) + ", link error " +
                         std::to_string(linkError));
            files::seams::renameNoReplaceError = renameError;
            files::seams::linkError = linkError;
            fs::remove_all(m_data);
            make("Scene", c.names);
            bool raced = false;
            // Set only after make(), so that the hook cannot fire for the files the test itself
            // lays out.
            files::seams::beforePlacing = [&](const fs::path& target) {
                // Fires once, at the first move to the raced name; a second attempt at the same
                // target must find the other writer's file untouched.
                if (raced || target != m_data / c.raced) return;
                raced = true;
                std::ofstream(target, std::ios::binary) << "other";
            };
            RecordFolder folder(m_data, "Scene");
            c.run(folder);
            // The hook refers to locals of this round, so it is cleared before they go away and
            // before the assertion below can leave the test.
            files::seams::beforePlacing = nullptr;
            files::seams::renameNoReplaceError = files::seams::linkError = 0;
            // Had the hook never fired, the checks below would pass without any race having
            // happened.
            ASSERT_TRUE(raced);

            EXPECT_EQ(*files::readText(m_data / c.raced), "other");
            // Searches the whole data folder, since a record may rightly end up parked or set
            // aside. A multiset, because a copy leaves the same text twice: own records need at
            // least one file, the other writer's exactly one.
            std::multiset<std::string> kept;
            for (const auto& e : fs::recursive_directory_iterator(m_data))
                if (e.is_regular_file()) kept.insert(*files::readText(e.path()));
            EXPECT_EQ(kept.count("other"), 1u);
            for (const auto& name : c.names) EXPECT_GE(kept.count(name), 1u) << name << " was lost";
        }
    }
}

TEST(RecordFolderNames, ParseNumber) {
    // The whole name must be an optional single sign followed by ASCII digits, with a value that
    // fits int32. Leading zeros are fine; spaces, exponents, hex and non-ASCII bytes are not.
    const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
        {"0", 0}, {"17", 17}, {"007", 7}, {"-1", -1}, {"+5", 5}, {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()}, {"2147483648", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {"+", std::nullopt}, {"+-1", std::nullopt}, {"1e3", std::nullopt},
        {" 1", std::nullopt}, {"1 ", std::nullopt}, {"0x10", std::nullopt}, {"3a", std::nullopt},
        {"\xd9\xa3", std::nullopt},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(RecordFolder::parseNumber(name), want) << name;
}

} // namespace
