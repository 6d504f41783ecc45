// The records tool, run as a program: exit codes, output and that failures write nothing.
#include "base/Files.h"
#include "core/records/RecordCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace bb;

namespace {

// Each test gets an empty folder of its own, puts record or JSON files in it, runs the tool
// through the shell and compares exit code, captured text and files left behind. run() overwrites
// out and err on each call, so a test that needs the output of one run in the next saves it to a
// file first, as the round trips do. Exit code 0 stands for success, 1 for a decode or check that
// found a bad file, and 2 for JSON that encode refuses.
class RecordsTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        m_dir = fs::temp_directory_path() / ("bb-tool-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an earlier run is emptied before
        // use.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the tool; returns its exit code and leaves its output in out/err.
    int run(const std::string& args) {
        // The arguments go to the shell as they are, so file names in them must be quoted already,
        // as path() does.
        std::string cmd = std::string(BB_RECORDS_TOOL) + " " + args + " > '" + (m_dir / "out").string() + "' 2> '" +
                          (m_dir / "err").string() + "'";
        int status = std::system(cmd.c_str());
        // The shell creates both files before the tool starts, so they can be read even when the
        // tool prints nothing.
        out = files::readText(m_dir / "out").value();
        err = files::readText(m_dir / "err").value();
        // system() gives a wait status, not an exit code. A tool ended by a signal gives -1, which
        // matches none of the codes the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Quoted for the shell, so it fits only in run()'s arguments; calls that open a file directly
    // use m_dir / name. A name holding a single quote would break the quoting.
    std::string path(const std::string& name) { return "'" + (m_dir / name).string() + "'"; }
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(files::writeAtomic(m_dir / name, text).ok());
    }

    fs::path m_dir;
    std::string out, err;
};

TEST_F(RecordsTool, DecodeThenEncodeGivesTheSameFile) {
    ASaveData a;
    a.sMouth = "none";
    a.sHat = "none";
    a.sFace = "A\xC3\xA9";
    RecordBytes bytes = encode(a);
    ASSERT_TRUE(files::writeAtomic(m_dir / "0", bytes).ok());
    ASSERT_EQ(run("decode " + path("0")), 0) << err;
    // rfind with position 0 can match only at the start, so this is a "starts with" check.
    // sHairBack was not set above and must appear as null, unlike sMouth, which holds the word
    // "none".
    EXPECT_EQ(out.rfind("{\n  \"class\": \"ASaveData\",\n  \"sHairBack\": null,", 0), 0u) << out;
    write("a.json", out);
    ASSERT_EQ(run("encode " + path("a.json") + " " + path("back")), 0) << err;
    EXPECT_EQ(*files::readAll(m_dir / "back"), bytes);
}

// Scale, rotation and frame lengths are in the JSON where the file has them, and only there; a
// file of a later version's members decodes to what this version knows.
TEST_F(RecordsTool, TheAddedMembersRoundTripThroughTheJson) {
    const struct {
        const char* fixture;
        const char* member;  // in the JSON, or null
        bool sameBytes;
    } cases[] = {
        {"scene_scale_rotation", "\"fAvatarScale\": [\n    2.5,", true},
        {"movie_frame_lengths", "\"iFrameLength\": [\n    1,", true},
        {"avatar_mouth_earring_none", nullptr, true},
        {"movie_later_version", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string file = "'" + std::string(BB_RECORD_FIXTURES) + "/" + c.fixture + ".bin'";
        ASSERT_EQ(run("decode " + file), 0) << err;
        if (c.member) {
            EXPECT_NE(out.find(c.member), std::string::npos) << out.substr(0, 2000);
        } else {
            // For the fixtures without a member to look for, the scale must be absent altogether,
            // not written as null or an empty list.
            EXPECT_EQ(out.find("\"fAvatarScale\""), std::string::npos);
        }
        write("r.json", out);
        ASSERT_EQ(run("encode " + path("r.json") + " " + path("back")), 0) << err;
        auto back = *files::readAll(m_dir / "back");
        if (c.sameBytes) {
            EXPECT_EQ(back, *files::readAll(std::string(BB_RECORD_FIXTURES) + "/" + c.fixture + ".bin"));
        }
        // The file written decodes to the JSON it was written from.
        ASSERT_EQ(run("decode " + path("back")), 0) << err;
        // out now holds the second decode, while r.json still holds the first, so this compares
        // the two even where the bytes differ.
        EXPECT_EQ(out, *files::readText(m_dir / "r.json"));
    }
}

TEST_F(RecordsTool, BadInputIsRefusedWithoutOutput) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each error is a part of the message to find. Errors in lists name the element counted from
    // 0, so 2.5 in [1, 2.5] is iEtcX[1]. 4294967296 is 2 to the power 32, one more than even an
    // unsigned 32-bit number holds, and the "$ref" sits in the first frame, which has none before
    // it.
    for (const Case& c : {Case{"{ not json", "not valid JSON"},
                          Case{"{\"class\": \"Nope\"}", "unknown record class"},
                          Case{"{\"class\": \"ASaveData\", \"sFacee\": null}", "sFacee: unknown member"},
                          Case{"{\"class\": \"ASaveData\", \"bMirror\": 1}", "bMirror: expected true or false"},
                          Case{"{\"class\": \"SSaveData\", \"iEtcX\": [1, 2.5]}", "iEtcX[1]: expected an integer"},
                          Case{"{\"class\": \"SSaveData\", \"fEtcScale\": [1, \"2\"]}", "fEtcScale[1]: expected a number"},
                          Case{"{\"class\": \"SSaveData\", \"fPetRotation\": [1e300]}", "float range"},
                          Case{"{\"class\": \"SSaveData\", \"iCountEtc\": 4294967296}", "32-bit"},
                          Case{"{\"class\": \"MovieData\", \"L_FrameData\": [{\"$ref\": 0}]}", "earlier frame"}}) {
        SCOPED_TRACE(c.json);
        write("in.json", c.json);
        EXPECT_EQ(run("encode " + path("in.json") + " " + path("out.bin")), 2);
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(m_dir / "out.bin"));
    }
}

TEST_F(RecordsTool, DecodeFailureExitsOne) {
    write("broken", "not a record");
    EXPECT_EQ(run("decode " + path("broken")), 1);
    EXPECT_NE(err.find("not a record file"), std::string::npos) << err;
    EXPECT_EQ(out, "");
}

TEST_F(RecordsTool, CheckReportsEveryFileAndChangesNothing) {
    fs::create_directories(m_dir / "Scene");
    ASSERT_TRUE(files::writeAtomic(m_dir / "Scene" / "0", encode(SSaveData{})).ok());
    ASSERT_TRUE(files::writeAtomic(m_dir / "Scene" / "1", encode(ASaveData{})).ok());
    ASSERT_TRUE(files::writeAtomic(m_dir / "Scene" / "2", std::string("junk")).ok());
    EXPECT_EQ(run("check " + path("Scene")), 1);
    // The whole output is compared, so the lines must come in name order, whatever order the file
    // system lists the entries in.
    EXPECT_EQ(out, "0: OK\n1: holds a ASaveData, not a SSaveData\n2: byte 0: not a record file: it does not start "
                   "with a stream header\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "Scene"), fs::directory_iterator{}), 3);
}

// An entry whose status cannot be read is reported and the check goes on. A link that loops
// fails for every user; a link into a folder that may not be searched fails for all but root.
TEST_F(RecordsTool, CheckReportsEntriesItCannotExamineAndGoesOn) {
    fs::create_directories(m_dir / "Avatar");
    fs::create_directories(m_dir / "locked");
    ASSERT_TRUE(files::writeAtomic(m_dir / "locked" / "0", encode(ASaveData{})).ok());
    ASSERT_TRUE(files::writeAtomic(m_dir / "Avatar" / "0", encode(ASaveData{})).ok());
    // The targets are relative to the links' own folder, so each link leads to the other and
    // following either never ends.
    fs::create_symlink("loop-b", m_dir / "Avatar" / "loop-a");
    fs::create_symlink("loop-a", m_dir / "Avatar" / "loop-b");
    fs::create_symlink(m_dir / "locked" / "0", m_dir / "Avatar" / "1");
    // The folder is locked only after its file is written, and unlocked straight after the run so
    // that TearDown can remove it. The check between them is an EXPECT, which lets the test go on
    // to the unlocking when it fails.
    fs::permissions(m_dir / "locked", fs::perms::none);
    EXPECT_EQ(run("check " + path("Avatar")), 1);
    fs::permissions(m_dir / "locked", fs::perms::owner_all);
    EXPECT_NE(out.find("0: OK\n"), std::string::npos) << out;
    EXPECT_NE(out.find("loop-a: cannot be examined"), std::string::npos) << out;
    EXPECT_NE(out.find("loop-b: cannot be examined"), std::string::npos) << out;
    if (::geteuid() != 0) EXPECT_NE(out.find("1: cannot be examined"), std::string::npos) << out;
    else EXPECT_NE(out.find("1: OK"), std::string::npos) << out;
}

} // namespace
