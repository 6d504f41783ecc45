// The records tool's backup and restore, run as programs: their messages and exit codes, the
// data folder's lock, and a restore killed with SIGKILL at random points, after which the folder
// holds its records as before plus whole restored ones only.
#include "BackupFixture.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <set>
#include <sys/wait.h>

namespace bb::backup::test {
namespace {

class RestoreTool : public BackupTest {
protected:
    // Runs the tool; returns its exit code and leaves its output in m_out.
    int run(const std::string& args) {
        const std::string cmd = std::string(BB_RECORDS_TOOL) + " " + args + " > '" + (m_dir / "out").string() +
                                "' 2>&1";
        const int status = std::system(cmd.c_str());
        m_out = text(*files::readAll(m_dir / "out"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string q(const fs::path& p) { return "'" + p.string() + "'"; }
    std::string m_out;
};

TEST_F(RestoreTool, BackupAndRestoreWithTheirMessages) {
    const fs::path from = dir("from"), to = dir("to"), shelf = dir("shelf");
    fill(from, 2, 3, 1);
    // A folder as the target gets the dated name inside it.
    ASSERT_EQ(run("backup " + q(from) + " " + q(shelf)), 0) << m_out;
    EXPECT_NE(m_out.find("Backed up 2 avatars, 3 scenes and 1 movies and the settings to "), std::string::npos) << m_out;
    ASSERT_EQ(std::distance(fs::directory_iterator(shelf), fs::directory_iterator()), 1);
    const fs::path file = fs::directory_iterator(shelf)->path();
    EXPECT_TRUE(file.filename().string().starts_with("BubbleBloom-backup-")) << file;
    EXPECT_EQ(file.extension(), ".zip");

    struct Case {
        std::string args;
        int exit;
        const char* message;
    } cases[] = {
        {"restore " + q(to) + " " + q(file), 0, "Restored 2 avatars, 3 scenes and 1 movies."},
        {"restore " + q(to) + " " + q(file), 5, "Run again with --copies"},
        {"restore --only-new " + q(to) + " " + q(file), 0, "2 avatars, 3 scenes and 1 movies were here already."},
        {"restore --copies " + q(to) + " " + q(file), 0, "Restored 2 avatars, 3 scenes and 1 movies."},
        {"restore " + q(to) + " " + q(from / "prefs.dat"), 1, "This file cannot be restored: it is not a backup"},
        {"restore " + q(to), 2, "usage:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.exit) << c.args << "\n" << m_out;
        EXPECT_NE(m_out.find(c.message), std::string::npos) << c.args << "\n" << m_out;
    }
    EXPECT_EQ(tree(to).size(), 12u);
}

TEST_F(RestoreTool, AFolderTheAppHoldsIsLeftAlone) {
    const fs::path data = dir("data");
    fill(data, 1, 0, 0);
    auto lock = files::FileLock::tryTake(data / "bubblebloom.lock");
    ASSERT_TRUE(lock && lock->held());
    // The lock is per open file, so a child process is refused while this one holds it.
    EXPECT_EQ(run("backup " + q(data) + " " + q(m_dir / "b.zip")), 3) << m_out;
    EXPECT_NE(m_out.find("the app is open on"), std::string::npos) << m_out;
    EXPECT_FALSE(fs::exists(m_dir / "b.zip"));
}

TEST_F(RestoreTool, ARestoreKilledAtAnyPointLeavesWholeRecordsOnly) {
    const fs::path from = dir("from"), originals = dir("originals");
    fill(from, 60, 120, 12, 1000);
    fill(originals, 3, 3, 1);
    const fs::path file = m_dir / "b.zip";
    ASSERT_EQ(run("backup " + q(from) + " " + q(file)), 0) << m_out;
    const Tree kept = tree(originals), backedUp = tree(from);
    std::map<std::string, std::set<Bytes>> restorable;  // folder -> what a restored file may hold
    for (const auto& [name, bytes] : backedUp) restorable[name.substr(0, name.find('/'))].insert(bytes);

    const fs::path data = m_dir / "data";
    auto fresh = [&] {
        fs::remove_all(data);
        fs::copy(originals, data, fs::copy_options::recursive);
    };
    auto restoreIn = [&]() -> pid_t {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(BB_RECORDS_TOOL, BB_RECORDS_TOOL, "restore", data.c_str(), file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    };
    // How long a whole restore takes here, to spread the kills over it.
    fresh();
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(restoreIn(), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(tree(data).size(), kept.size() + backedUp.size());

    std::mt19937 random(7);
    int partly = 0;  // rounds killed while the records were being placed
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fresh();
        const pid_t pid = restoreIn();
        // Half the kills fall in the last part of the run, where the staged files are renamed.
        const double at = std::uniform_real_distribution<double>(round % 2 ? 0.6 : 0.0, 1.0)(random);
        ::usleep(static_cast<useconds_t>(at * static_cast<double>(whole.count())));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);

        const Tree now = tree(data);
        partly += now.size() > kept.size() && now.size() < kept.size() + backedUp.size();
        for (const auto& [name, bytes] : kept) EXPECT_EQ(now.at(name), bytes) << name;
        for (const auto& [name, bytes] : now) {
            if (kept.count(name)) continue;
            const std::string folder = name.substr(0, name.find('/'));
            EXPECT_TRUE(RecordFolder::parseNumber(name.substr(name.find('/') + 1))) << name;
            EXPECT_TRUE(restorable[folder].count(bytes)) << name << " is not a whole restored record";
        }
        // The next restore clears what the killed one staged and places the rest (here as copies,
        // since part of the backup may be in the folder already).
        EXPECT_EQ(run("restore --only-new " + q(data) + " " + q(file)), 0) << m_out;
        EXPECT_FALSE(fs::exists(data / kStagingName));
        EXPECT_EQ(tree(data).size(), kept.size() + backedUp.size()) << m_out;
    }
    std::printf("restore of %zu records: %lld us; %d of the rounds were killed while placing them\n",
                backedUp.size(), static_cast<long long>(whole.count()), partly);
}

} // namespace
} // namespace bb::backup::test
