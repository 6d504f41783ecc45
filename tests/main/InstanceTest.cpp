// Two copies of the app on one data folder: the second refuses, says why and changes nothing,
// however it names the folder; once the first has ended, by a signal or killed outright, the
// folder is free again.
#include "AppProcess.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;

namespace bb::test {
namespace {

using Instances = AppProcessTest;

TEST_F(Instances, ASecondCopyOnTheSameDataFolderRefusesAndWritesNothing) {
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path& data)> spelled; // how the second copy names the folder
        int endFirst;                                           // how the first copy ends afterwards
    };
    const std::vector<Case> cases = {
        {"the same path", [](const fs::path& data) { return data; }, SIGTERM},
        {"a link to the folder",
         [](const fs::path& data) {
             fs::create_directory_symlink(data, data.string() + "-link");
             return fs::path(data.string() + "-link");
         },
         SIGKILL},
        {"a path through its parent", [](const fs::path& data) { return data / ".." / data.filename() / "."; },
         SIGTERM},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = std::to_string(n++);
        const fs::path data = m_dir / ("data" + id), ready = m_dir / ("ready" + id + ".png");
        const fs::path log = m_dir / ("second" + id + ".log"), err = m_dir / ("second" + id + ".err");
        auto first = std::make_unique<AppProcess>(
            std::vector<std::string>{"--script", script("first.txt", "frames 1\nshot " + ready.string() + "\nwait 3600\n"),
                                     "--data", data},
            m_dir / "first.err");
        ASSERT_TRUE(first->waitForFile(ready, kTimeout)) << readFile(m_dir / "first.err");
        const auto before = snapshot(data);

        // A script that would write the preferences at once.
        const std::vector<std::string> second{"--screen", "04.Scene", "--script", script("second.txt", settingsLines()),
                                              "--data",   c.spelled(data), "--log", log};
        {
            AppProcess refused(second, err);
            EXPECT_EQ(refused.wait(kTimeout), 3);
        }
        EXPECT_NE(readFile(err).find("already open"), std::string::npos) << readFile(err);
        EXPECT_EQ(snapshot(data), before);
        EXPECT_FALSE(fs::exists(log));

        first->signal(c.endFirst);
        ASSERT_TRUE(first->wait(kTimeout));
        first.reset();
        AppProcess next(second, err);
        EXPECT_EQ(next.wait(kTimeout), 0) << readFile(err);
        EXPECT_NE(readFile(data / "prefs.dat").find("SoundVolume"), std::string::npos);
    }
}

} // namespace
} // namespace bb::test
