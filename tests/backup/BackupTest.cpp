// Backups made and restored through the library: the round trip into an empty and into a full
// folder, the same backup twice, the folder limits, and a table of damaged and hostile archives,
// each refused or restored in part with the right message and nothing written outside the folder.
#include "BackupFixture.h"

#include "core/records/BackupManifest.h"
#include "core/records/RecordLimits.h"

#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>

namespace bb::backup::test {
namespace {

using Outcome = RestoreReport::Outcome;

// Joins the report's lines into one string, each ended by a newline, so a test can search for a
// message whichever line carries it and print the whole report when a check fails.
std::string joined(const RestoreReport& r) {
    std::string out;
    for (const auto& line : r.describe()) out += line + "\n";
    return out;
}

TEST_F(BackupTest, RestoredIntoAnEmptyFolderGivesTheSameFiles) {
    const fs::path from = dir("from"), to = dir("to");
    fill(from, 3, 4, 2);
    const fs::path file = m_dir / fileName(0);
    auto made = write(from, file);
    ASSERT_TRUE(made) << made.error().message;
    EXPECT_EQ(made->counts, (Counts{3, 4, 2}));
    EXPECT_TRUE(made->settings);
    // The size in the result has to be that of the finished file, so it is compared with what the
    // file system says.
    EXPECT_EQ(fs::file_size(file), made->bytes);

    const auto report = restore(to, file);
    EXPECT_EQ(report.outcome, Outcome::Restored) << joined(report);
    EXPECT_EQ(report.restored, (Counts{3, 4, 2}));
    EXPECT_TRUE(report.settings);
    EXPECT_EQ(report.id, made->id);
    // tree() walks the three record folders only, so the settings file needs its own comparison.
    EXPECT_EQ(tree(to), tree(from));
    EXPECT_EQ(*files::readAll(to / "prefs.dat"), *files::readAll(from / "prefs.dat"));
    // Neither side may leave working files behind: the staging folder of the restore or the
    // partial archive of the backup. The latter's name carries this process's id because write()
    // ran in this process, not in a child.
    EXPECT_FALSE(fs::exists(to / kStagingName));
    EXPECT_FALSE(fs::exists(file.string() + ".part" + std::to_string(::getpid())));
    // Other tools read it as a zip of the record files.
    const auto entries = unzip(file);
    // Checked before the at() that follows, which throws when the name is absent.
    EXPECT_EQ(entries.count("Scene/3"), 1u);
    EXPECT_EQ(entries.at("Scene/3"), text(*files::readAll(from / "Scene" / "3")));
}

TEST_F(BackupTest, RestoredIntoAFullFolderComesAfterTheRecordsThere) {
    const fs::path from = dir("from"), to = dir("to");
    // The two seeds keep the contents apart: the backup holds avatars 100 and 101, the target 200
    // to 203. No record is a copy of one already there, so every one has to be placed.
    fill(from, 2, 3, 1, 100);
    fill(to, 4, 1, 0, 200);
    std::string prefs = "bubblebloom-prefs 1\nlanguage i 5\n";
    put(to / "prefs.dat", Bytes(prefs.begin(), prefs.end()));
    // Both snapshots are taken before the restore, as the later checks compare the changed folder
    // with them.
    const Tree before = tree(to), backedUp = tree(from);
    ASSERT_TRUE(write(from, m_dir / "b.zip"));

    const auto report = restore(to, m_dir / "b.zip");
    EXPECT_EQ(report.outcome, Outcome::Restored) << joined(report);
    // The first number given out for each kind. The target holds avatars 0 to 3, scene 0 and no
    // movie, so the new ones start at 4, 1 and 0.
    EXPECT_EQ(report.firstNumber, (Counts{4, 1, 0}));
    EXPECT_FALSE(report.settings);  // the settings here are kept
    EXPECT_EQ(text(*files::readAll(to / "prefs.dat")), prefs);
    Tree after = tree(to);
    for (const auto& [name, bytes] : before) EXPECT_EQ(after.at(name), bytes) << name;
    // Avatar/0..1 -> 4..5, Scene/0..2 -> 1..3, Movie/0 -> 0, in order.
    const std::map<std::string, std::string> moved = {{"Avatar/0", "Avatar/4"}, {"Avatar/1", "Avatar/5"},
                                                      {"Scene/0", "Scene/1"},   {"Scene/1", "Scene/2"},
                                                      {"Scene/2", "Scene/3"},   {"Movie/0", "Movie/0"}};
    for (const auto& [old, now] : moved) EXPECT_EQ(after.at(now), backedUp.at(old)) << old << " -> " << now;
    // The loops above would not notice extra files; the total does: 5 records before plus 6 from
    // the backup make 11.
    EXPECT_EQ(after.size(), before.size() + backedUp.size());
}

TEST_F(BackupTest, TheSameBackupTwiceAsksFirst) {
    const fs::path from = dir("from"), to = dir("to");
    fill(from, 2, 2, 1);
    ASSERT_TRUE(write(from, m_dir / "b.zip"));
    ASSERT_EQ(restore(to, m_dir / "b.zip").outcome, Outcome::Restored);
    const Tree once = tree(to);
    // The cases share one target folder and run in this order. Ask and Skip leave its 5 records
    // alone, then Copy adds 2 + 2 + 1 = 5 more. Copy has to stay last, because each size is
    // measured against the folder as it was after the first restore.
    struct Case {
        Duplicates duplicates;
        Outcome outcome;
        int added;
    } cases[] = {{Duplicates::Ask, Outcome::AlreadyHere, 0}, {Duplicates::Skip, Outcome::Restored, 0},
                 {Duplicates::Copy, Outcome::Restored, 5}};
    for (const auto& c : cases) {
        const auto report = restore(to, m_dir / "b.zip", {c.duplicates});
        EXPECT_EQ(report.outcome, c.outcome) << joined(report);
        // The records found again are counted in every mode, even when Copy goes on to place them
        // a second time.
        EXPECT_EQ(report.alreadyHere, (Counts{2, 2, 1}));
        EXPECT_EQ(report.restored.total(), c.added);
        EXPECT_EQ(tree(to).size(), once.size() + static_cast<std::size_t>(c.added));
    }
    // Restoring onto the folder the backup was made from is the same case.
    EXPECT_EQ(restore(from, m_dir / "b.zip").outcome, Outcome::AlreadyHere);
}

TEST_F(BackupTest, WhatDoesNotFitIsListed) {
    const fs::path from = dir("from"), to = dir("to");
    fill(from, 0, 5, 0);
    // Leaves room for two scenes. Of the five in the backup, Scene 0 and Scene 1 fit, and Scene 2,
    // 3 and 4 are listed as left over.
    const int there = limits::kRecordsPerFolder - 2;
    fs::create_directories(to / "Scene");
    // One byte per file is enough here: a file takes up its number by its name, whether or not its
    // content is a record.
    for (int i = 0; i < there; ++i) std::ofstream(to / "Scene" / std::to_string(i)) << "x";
    ASSERT_TRUE(write(from, m_dir / "b.zip"));
    const auto report = restore(to, m_dir / "b.zip");
    EXPECT_EQ(report.outcome, Outcome::Partly) << joined(report);
    EXPECT_EQ(report.restored.scenes, 2);
    ASSERT_EQ(report.didNotFit.size(), 3u);
    // The entry is named by its number in the backup, not by the number it would have had in the
    // target.
    EXPECT_EQ(report.didNotFit[0].entry, "Scene 2");
    EXPECT_NE(joined(report).find("Scene 4: does not fit"), std::string::npos) << joined(report);
    EXPECT_EQ(RecordFolder(to, "Scene").numbers().size(), static_cast<std::size_t>(limits::kRecordsPerFolder));
}

TEST_F(BackupTest, AnExistingFileIsNeverReplaced) {
    const fs::path from = dir("from");
    fill(from, 1, 0, 0);
    // Four bytes that are no archive, so the last check can tell that the refused backup left the
    // file's content as it was.
    put(m_dir / "b.zip", Bytes{'k', 'e', 'e', 'p'});
    auto made = write(from, m_dir / "b.zip");
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().message.find("exists already"), std::string::npos);
    EXPECT_EQ(text(*files::readAll(m_dir / "b.zip")), "keep");
}

// The damaged and hostile archives. Each starts from the entries of a sound backup of two
// avatars, two scenes and a movie, changes them, and is made again by hand.
using Entries = std::vector<RawEntry>;

// Needs a manifest that still parses, since the parse result is dereferenced unchecked. Entries
// without a manifest give an empty one.
Manifest manifestOf(const Entries& entries) {
    for (const auto& e : entries)
        if (e.name == kManifestName) return *Manifest::parse(e.data);
    return {};
}
void setManifest(Entries& entries, const Manifest& m) {
    for (auto& e : entries)
        if (e.name == kManifestName) e.data = m.text();
}
// Throws on an unknown name, so a misspelt case stops the test instead of running unedited. The
// reference points into the vector, so adding or erasing entries can invalidate it.
RawEntry& entry(Entries& entries, const std::string& name) {
    for (auto& e : entries)
        if (e.name == name) return e;
    throw std::runtime_error("no entry " + name);
}
// Gives `name` new data and lists it in the manifest with its right size and checksum.
void replace(Entries& entries, const std::string& name, std::string data, bool list = true) {
    // With the list updated, the new data passes the size and checksum comparisons. The case of
    // 300 bytes of 0x07 depends on that: what is left to reject it is the decoding.
    Manifest m = manifestOf(entries);
    bool found = false;
    for (auto& e : entries)
        if (e.name == name) e.data = data, found = true;
    // A name not seen before joins the archive but not the manifest: the loop below updates lines
    // that exist and adds none.
    if (!found) entries.push_back({name, data});
    if (!list) return;
    for (auto& e : m.entries)
        if (e.name() == name) e.size = data.size(), e.crc = crcOf(data);
    setManifest(entries, m);
}
// Looks for up to 48 bytes from the middle of `inside` in the raw archive and flips one bit of the
// eleventh. The data must be stored unpacked, or the run is not found and the assertion fails.
void flipInFile(const fs::path& file, const std::string& inside) {
    std::string bytes = text(*files::readAll(file));
    const auto at = bytes.find(inside.substr(inside.size() / 2, 48));
    ASSERT_NE(at, std::string::npos);
    bytes[at + 10] ^= 0x20;
    ASSERT_TRUE(files::writeAtomic(file, bytes));
}

TEST_F(BackupTest, DamagedAndHostileArchives) {
    const fs::path from = dir("from");
    fill(from, 2, 2, 1);
    ASSERT_TRUE(write(from, m_dir / "sound.zip"));
    // Taken from a real backup and rebuilt by makeZip for each case. The "sound" case restores
    // them unedited, which shows that the rebuilding itself causes no refusal. unzip() returns a
    // map, so they come sorted by name, not in the archive's order.
    Entries sound;
    for (const auto& [name, data] : unzip(m_dir / "sound.zip")) sound.push_back({name, data});
    // Lies in the scratch folder beside the target, where the listing after each restore would
    // show it.
    const fs::path outside = m_dir / "outside.txt";

    // `edit` changes the entries before the archive is made, `spoil` the finished file; a null one
    // is skipped. `restored` counts records of all kinds, and `message` may be any part of the
    // joined report.
    struct Case {
        const char* what;
        std::function<void(Entries&)> edit;
        std::function<void(const fs::path&, const Entries&)> spoil;  // on the archive's bytes
        Outcome outcome;
        int restored;
        const char* message;
    } cases[] = {
        {"sound", nullptr, nullptr, Outcome::Restored, 5, "Restored 2 avatars, 2 scenes and 1 movies."},
        {"truncated", nullptr,
         [](const fs::path& f, const Entries&) { fs::resize_file(f, fs::file_size(f) / 2); }, Outcome::Refused, 0,
         "not a zip archive, or one cut short"},
        {"not a zip", nullptr,
         [](const fs::path& f, const Entries&) { ASSERT_TRUE(files::writeAtomic(f, std::string(5000, 'x'))); },
         Outcome::Refused, 0, "not a zip archive"},
        {"a flipped byte in a record", [](Entries& e) { entry(e, "Scene/1").pack = false; },
         [](const fs::path& f, const Entries& e) {
             // The edit turned packing off for this entry, so its bytes stand in the file as they
             // are and can be found.
             for (const auto& x : e)
                 if (x.name == "Scene/1") flipInFile(f, x.data);
         },
         Outcome::Partly, 4, "Scene 1: is damaged"},
        {"a wrong checksum",
         [](Entries& e) {
             Manifest m = manifestOf(e);
             // One bit of the listed checksum changes while the data stays intact. makeZip gives
             // the zip its own correct checksum, so the mismatch is with the manifest alone.
             m.entries[0].crc ^= 1;
             setManifest(e, m);
         },
         nullptr, Outcome::Partly, 4, "Avatar 0: does not match its checksum"},
        {"a record that does not decode", [](Entries& e) { replace(e, "Movie/0", std::string(300, '\x07')); },
         nullptr, Outcome::Partly, 4, "Movie 0: does not decode"},
        {"a missing entry", [](Entries& e) { std::erase_if(e, [](const RawEntry& x) { return x.name == "Avatar/1"; }); },
         nullptr, Outcome::Partly, 4, "Avatar 1: is missing from the backup"},
        {"a zip bomb",
         [](Entries& e) {
             // 60 MiB of zeros, which deflate shrinks to a tiny fraction. The manifest line added
             // below gives the true size and checksum, so neither of those gives the entry away.
             e.push_back({"Scene/2", std::string(std::size_t(60) << 20, '\0')});
             Manifest m = manifestOf(e);
             m.entries.insert(m.entries.begin() + 4, ManifestEntry{Kind::Scene, 2, std::uint64_t(60) << 20,
                                                                   crcOf(e.back().data)});
             setManifest(e, m);
         },
         nullptr, Outcome::Partly, 5, "Scene 2: would unpack to far more than it holds"},
        {"an entry larger than listed",
         [](Entries& e) {
             // Passing false keeps the old size and checksum in the manifest, so the entry is 1000
             // bytes longer than its line says.
             replace(e, "Scene/0", entry(e, "Scene/0").data + std::string(1000, 'a'), false);
         },
         nullptr, Outcome::Partly, 4, "Scene 0: is not the size the backup's list gives"},
        {"paths with .. and absolute paths",
         [outside](Entries& e) {
             // Joined to the target folder unchecked, this name and the third would land in the
             // scratch folder: "to/Scene/../../evil2.txt" climbs out of Scene and then out of
             // "to". The five real records are still restored, but the stray names make the
             // outcome Partly.
             e.push_back({"../evil.txt", "evil"});
             e.push_back({outside.string(), "evil"});
             e.push_back({"Scene/../../evil2.txt", "evil"});
         },
         nullptr, Outcome::Partly, 5, "../evil.txt: is not part of a backup and was left out"},
        {"a manifest naming a path outside",
         [](Entries& e) {
             // The text is edited directly because a ManifestEntry holds a kind and a number and
             // cannot express such a path. The trailing space in the search ends the name, and the
             // replacement puts it back so the next field stays separate.
             std::string m = manifestOf(e).text();
             m.replace(m.find("Scene/1 "), 8, "Scene/../../evil ");
             entry(e, std::string(kManifestName)).data = m;
         },
         nullptr, Outcome::Refused, 0, "its list of contents is damaged"},
        {"a symlink entry",
         [](Entries& e) {
             // makeZip puts this type in the Unix mode of the entry's attributes, and the data
             // becomes the link's target. The listed size and checksum no longer match either, yet
             // the report has to name the link as the reason.
             entry(e, "Scene/1").type = S_IFLNK;
             entry(e, "Scene/1").data = "/etc/passwd";
         },
         nullptr, Outcome::Partly, 4, "Scene 1: is a link, not a file"},
        {"a huge manifest",
         [](Entries& e) { entry(e, std::string(kManifestName)).data += std::string(kMaxManifestBytes, '#'); }, nullptr,
         Outcome::Refused, 0, "its list of contents is too large"},
        {"no manifest (a zip of something else)",
         [](Entries& e) { std::erase_if(e, [](const RawEntry& x) { return x.name == kManifestName; }); }, nullptr,
         Outcome::Refused, 0, "it is not a backup of this app (it has no list of contents)"},
        {"a newer format",
         [](Entries& e) { entry(e, std::string(kManifestName)).data.replace(19, 1, "2"); }, nullptr,
         Outcome::Refused, 0, "made by a newer version of the app"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so one edit does not carry over to the next.
        Entries entries = sound;
        if (c.edit) c.edit(entries);
        const fs::path file = m_dir / "case.zip";
        // The order matters: edit, build, then spoil the built file. A failed assertion inside
        // makeZip or a spoil function leaves just that function; the test is marked as failed, but
        // the loop carries on.
        makeZip(file, entries);
        if (c.spoil) c.spoil(file, entries);
        const fs::path to = m_dir / "to";
        // Each case starts with an empty target, so records from the case before can neither count
        // as duplicates nor shift the numbers.
        fs::remove_all(to);
        fs::create_directories(to);

        const auto report = restore(to, file);
        EXPECT_EQ(report.outcome, c.outcome) << joined(report);
        EXPECT_EQ(report.restored.total(), c.restored) << joined(report);
        EXPECT_NE(joined(report).find(c.message), std::string::npos) << joined(report);
        // Nothing outside the data folder, and inside it only whole records.
        std::set<std::string> top;
        for (const auto& e : fs::directory_iterator(m_dir)) top.insert(e.path().filename().string());
        // An exact list, so any file that escaped the target shows up. A helper file added to the
        // scratch folder by this test has to be named here too.
        EXPECT_EQ(top, (std::set<std::string>{"from", "sound.zip", "case.zip", "to"}));
        for (const auto& e : fs::recursive_directory_iterator(to)) {
            // The settings are the one restored file that is not a record and would not decode.
            if (!e.is_regular_file() || e.path().filename() == "prefs.dat") continue;
            auto bytes = files::readAll(e.path());
            EXPECT_TRUE(decodeAny(*bytes)) << e.path();
        }
        EXPECT_FALSE(fs::exists(to / kStagingName));
        if (c.outcome == Outcome::Refused) {
            // A refusal has to come before anything is placed, so not even an empty record folder
            // or the settings may be there.
            EXPECT_TRUE(fs::is_empty(to));
        }
    }
}

} // namespace
} // namespace bb::backup::test
