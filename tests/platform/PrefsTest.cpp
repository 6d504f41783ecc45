/*
 * Checks a typed key-value store against real files: what comes back after a save, what a damaged,
 * oversized or special file leads to, and what a failed save leaves on disk and in memory. Most
 * tests follow one path: a store is opened on a path, values are set and flushed, and a second
 * store on the same path shows what reached the disk. The damage tests put bad content at the path
 * before opening a store and expect fallbacks, with the rejected file moved to a ".bad" name
 * beside it.
 */
#include "platform/Prefs.h"

#include "TempDir.h"
#include "base/Files.h"
#include "base/Log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <limits>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using bb::platform::Prefs;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { bb::log::setQuiet(true); }

    std::filesystem::path file() const { return dir / "prefs.dat"; }

    /// Writes a valid file with a few values and returns its text.
    std::string writeSample() {
        Prefs p(file());
        p.setInt("LarkvaneAds", 3);
        p.setFloat("MusicVolume", 0.5f);
        p.setBool("STutorial", false);
        p.setString("Name", "Mia");
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function that returns a string.
        EXPECT_TRUE(p.flush());
        return *bb::files::readText(file());
    }

    // GoogleTest builds a new fixture object for each test, so no file passes from one test to the
    // next.
    bb::test::TempDir dir;
};

TEST_F(PrefsTest, EveryTypeSurvivesARoundTrip) {
    // Tab and newline also separate the fields and lines of the file, so they must be escaped on
    // the way out and restored on the way in.
    const std::string awkward = "tab\there\nline \\ back\\slash \x01 ünï 한국어 ไทย";
    {
        Prefs p(file());
        EXPECT_FALSE(p.loadRejected());
        // The smallest int is written as a subtraction because 2147483648 does not fit an int
        // before the minus is applied.
        p.setInt("int", -2147483647 - 1);
        p.setInt("zero", 0);
        // 0.1 has no exact binary form and is compared with == below, so the file must keep enough
        // precision to restore the same float.
        p.setFloat("tenth", 0.1f);
        p.setFloat("tiny", 1e-30f);
        p.setBool("yes", true);
        p.setBool("no", false);
        p.setString("text", awkward);
        p.setString("empty", "");
        p.setString("key with\ttab", "v");
        p.setInt("", 5);
        ASSERT_TRUE(p.flush());
        EXPECT_EQ(p.flushCount(), 1);
    }
    Prefs p(file());
    EXPECT_FALSE(p.loadRejected());
    // The fallbacks here differ from the stored values, so a key that was lost cannot pass as one
    // that was read.
    EXPECT_EQ(p.getInt("int", 7), -2147483647 - 1);
    EXPECT_EQ(p.getInt("zero", 7), 0);
    EXPECT_EQ(p.getFloat("tenth", 0), 0.1f);
    EXPECT_EQ(p.getFloat("tiny", 0), 1e-30f);
    EXPECT_TRUE(p.getBool("yes", false));
    EXPECT_FALSE(p.getBool("no", true));
    EXPECT_EQ(p.getString("text", ""), awkward);
    EXPECT_TRUE(p.has("empty"));
    EXPECT_EQ(p.getString("empty", "x"), "");
    EXPECT_EQ(p.getString("key with\ttab", ""), "v");
    EXPECT_EQ(p.getInt("", 0), 5);
}

TEST_F(PrefsTest, MissingKeysAndWrongTypesGiveTheFallback) {
    writeSample();
    Prefs p(file());
    EXPECT_EQ(p.getInt("Absent", 42), 42);
    EXPECT_EQ(p.getInt("MusicVolume", 42), 42); // stored as a float
    // Numbers are not converted between types: the stored int 3 gives 2.5, not 3.0.
    EXPECT_EQ(p.getFloat("LarkvaneAds", 2.5f), 2.5f);
    EXPECT_EQ(p.getString("STutorial", "d"), "d");
}

TEST_F(PrefsTest, FlushWritesOnlyAfterAChange) {
    Prefs p(file());
    // With nothing changed, flush reports success but neither counts as a write nor creates the
    // file.
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(p.flushCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(file()));
    p.setInt("a", 1);
    EXPECT_TRUE(p.flush());
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(p.flushCount(), 1);
}

struct Tamper {
    const char* what;
    std::function<std::string(std::string)> change;
};

TEST_F(PrefsTest, DamagedOrEditedFilesAreSetAsideAndDefaultsApply) {
    // Each case edits the text of a valid file. The first swaps 13 characters for 13 others, so
    // the layout stays intact and only the check can give the change away.
    const Tamper cases[] = {
        {"hand-edited value", [](std::string s) { s.replace(s.find("LarkvaneAds\t3"), 13, "LarkvaneAds\t5"); return s; }},
        {"flipped bit", [](std::string s) { s[s.size() / 2] ^= 0x04; return s; }},
        {"cut short", [](std::string s) { return s.substr(0, s.size() - 9); }},
        {"check removed", [](std::string s) { return s.substr(0, s.find("check\t")); }},
        {"empty", [](std::string) { return std::string(); }},
        {"not ours", [](std::string) { return std::string("<?xml version=\"1.0\"?><map/>"); }},
        {"line appended after the check", [](std::string s) { return s + "i\tLarkvaneAds\t9\n"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = c.change(writeSample());
        ASSERT_TRUE(bb::files::writeAtomic(file(), bad));

        Prefs p(file());
        EXPECT_TRUE(p.loadRejected());
        EXPECT_FALSE(p.has("LarkvaneAds"));
        EXPECT_EQ(p.getInt("LarkvaneAds", 0), 0);
        // The sample stored false here. Reading true shows that a rejected file is dropped as a
        // whole, undamaged entries included.
        EXPECT_TRUE(p.getBool("STutorial", true));

        // The rejected file is kept whole for a developer to look at.
        std::filesystem::path aside = file();
        aside += ".bad";
        EXPECT_FALSE(std::filesystem::exists(file()));
        EXPECT_EQ(*bb::files::readText(aside), bad);

        // The store goes on working and writes a good file again.
        p.setInt("LarkvaneAds", 1);
        ASSERT_TRUE(p.flush());
        EXPECT_EQ(Prefs(file()).getInt("LarkvaneAds", 0), 1);
        std::filesystem::remove(aside);
    }
}

TEST_F(PrefsTest, AFailedFlushLeavesTheOldFileWholeAndKeepsTheValues) {
    const std::string before = writeSample();
    Prefs p(file());
    p.setString("Name", std::string(4096, 'x'));

    // A file size limit makes the disk refuse the write, as a full disk would, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again. The 4096-character name is far over 64 bytes.
    tight.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &tight);
    // The result is checked after the limit is restored, because the limit holds for the whole
    // process and could also stop test output going to a file.
    bool flushed = p.flush();
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(flushed);
    EXPECT_EQ(p.flushCount(), 0);
    EXPECT_EQ(*bb::files::readText(file()), before);
    EXPECT_EQ(Prefs(file()).getString("Name", ""), "Mia");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename(), "prefs.dat") << "left behind: " << entry.path();
    }

    // Memory still has the new value, and the next flush that the disk accepts saves it.
    EXPECT_EQ(p.getString("Name", ""), std::string(4096, 'x'));
    ASSERT_TRUE(p.flush());
    EXPECT_EQ(Prefs(file()).getString("Name", ""), std::string(4096, 'x'));
}

TEST_F(PrefsTest, AFolderThatIsGoneMakesFlushFailWithoutLosingValues) {
    Prefs p(dir / "missing" / "prefs.dat");
    p.setBool("MovieFade", false);
    // Flush does not create the folder. The change stays pending, so the second flush writes it
    // without another set call.
    EXPECT_FALSE(p.flush());
    std::filesystem::create_directories(dir / "missing");
    EXPECT_TRUE(p.flush());
    EXPECT_FALSE(Prefs(dir / "missing" / "prefs.dat").getBool("MovieFade", true));
}

} // namespace

namespace {

// A pipe or a device in the store's place is never read (it would block or never end): it is set
// aside unopened, defaults apply, and the next flush writes a real file.
TEST_F(PrefsTest, SpecialFilesInTheStoresPlaceAreSetAsideUnread) {
    // Kind 0 is a named pipe, 1 a link to an endless device, 2 a regular file one byte over the
    // size limit.
    for (int kind = 0; kind < 3; ++kind) {
        std::error_code ec;
        // The round before left a regular file here, and neither mkfifo nor create_symlink
        // replaces an existing entry.
        std::filesystem::remove(file(), ec);
        if (kind == 0) {
            ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
        }
        if (kind == 1) std::filesystem::create_symlink("/dev/zero", file());
        if (kind == 2) {
            std::string big = writeSample();
            big.resize(Prefs::kMaxFileBytes + 1, 'x');
            ASSERT_TRUE(bb::files::writeAtomic(file(), big).ok());
        }
        Prefs p(file());
        EXPECT_TRUE(p.loadRejected()) << kind;
        EXPECT_EQ(p.getInt("LarkvaneAds", 7), 7);
        p.setInt("LarkvaneAds", 1);
        ASSERT_TRUE(p.flush());
        // symlink_status looks at the entry itself, so a link still standing in the store's place
        // would fail here.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file())));
        EXPECT_EQ(Prefs(file()).getInt("LarkvaneAds", 7), 1);
        std::filesystem::remove(dir / "prefs.dat.bad", ec);
    }
}

TEST_F(PrefsTest, AFewRejectedFilesAreKeptNewestFirst) {
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(bb::files::writeAtomic(file(), "damaged " + std::to_string(i)).ok());
        EXPECT_TRUE(Prefs(file()).loadRejected());
    }
    // Three copies are kept. Of the rejected files 0 to 4, the newest has the plain ".bad" name, 3
    // and 2 have moved to ".1" and ".2", and 1 and 0 are gone.
    EXPECT_EQ(*bb::files::readText(dir / "prefs.dat.bad"), "damaged 4");
    EXPECT_EQ(*bb::files::readText(dir / "prefs.dat.bad.1"), "damaged 3");
    EXPECT_EQ(*bb::files::readText(dir / "prefs.dat.bad.2"), "damaged 2");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.dat.bad.3"));
}

TEST_F(PrefsTest, ValuesOutOfRangeGiveTheFallbackOrAreClamped) {
    {
        Prefs p(file());
        p.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        p.setFloat("loud", 7.5f);
        p.setFloat("neg", -std::numeric_limits<float>::infinity());
        p.setInt("Language", 99);
        p.setInt("ok", 3);
        ASSERT_TRUE(p.flush());
    }
    Prefs p(file());
    // Ranges apply on reading, not on setting. A float outside 0 to 1 is clamped, infinity
    // included, but NaN has no nearest bound and gives the fallback.
    EXPECT_EQ(p.getFloat("nan", 0.25f, 0, 1), 0.25f);
    EXPECT_EQ(p.getFloat("loud", 0.25f, 0, 1), 1.0f);
    EXPECT_EQ(p.getFloat("neg", 0.25f, 0, 1), 0.0f);
    // An int out of range gives the fallback and is not clamped: 99 reads as 2, not 13. Both
    // bounds belong to the range, so 3 passes with a maximum of 3 but not of 2.
    EXPECT_EQ(p.getInt("Language", 2, 0, 13), 2);
    EXPECT_EQ(p.getInt("ok", 0, 0, 3), 3);
    EXPECT_EQ(p.getInt("ok", 0, 0, 2), 0);
}

// A flush cut short by the end of its process leaves a scratch file; the next start removes the
// ones of other processes and keeps the store and everything else.
TEST_F(PrefsTest, ScratchFilesOfEndedFlushesAreRemoved) {
    const std::string sample = writeSample();
    // The scratch name carries the process number. 999999999 is above what Linux hands out, so it
    // cannot belong to a running process.
    const std::string own = "prefs.dat.tmp" + std::to_string(::getpid()) + "_0";
    for (const char* name : {"prefs.dat.tmp999999999_3", "other.dat.tmp999999999_0", "prefs.dat.bad"})
        ASSERT_TRUE(bb::files::writeAtomic(dir / name, std::string("x")).ok());
    ASSERT_TRUE(bb::files::writeAtomic(dir / own, std::string("x")).ok());
    Prefs p(file());
    EXPECT_EQ(p.getString("Name", ""), "Mia");
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename());
    // Comparing the whole set catches a file removed by mistake as well as one left behind: just
    // the store's own scratch file from another process may go.
    EXPECT_EQ(names, (std::set<std::string>{"prefs.dat", "other.dat.tmp999999999_0", "prefs.dat.bad", own}));
    EXPECT_EQ(*bb::files::readText(file()), sample);
}

} // namespace
