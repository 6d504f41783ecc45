// SIGTERM and SIGINT end the app: at the next frame the normal way (preferences flushed, status
// 0) while the frame loop runs, and at once after a short grace (status 128 + signal, every file
// as last written) while the interface thread is stuck.
#include "AppProcess.h"
#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include <set>
#include <variant>

namespace fs = std::filesystem;

namespace bb::test {
namespace {

using QuitSignals = AppProcessTest;

TEST_F(QuitSignals, ASignalEndsTheAppWhetherItsFrameLoopAnswersOrNot) {
    struct Case {
        const char* what;
        int signal;
        const char* lastLine;
        int status;
        bool flushedAtQuit; // the music volume set last reaches the disk
    };
    const std::vector<Case> cases = {
        {"SIGTERM while the frames run", SIGTERM, "wait 3600", 0, true},
        {"SIGINT while the frames run", SIGINT, "wait 3600", 0, true},
        {"SIGTERM in a frame that hangs", SIGTERM, "stall 600", 128 + SIGTERM, false},
        {"SIGINT in a frame that hangs", SIGINT, "stall 600", 128 + SIGINT, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = std::to_string(n++);
        const fs::path data = m_dir / ("data" + id), ready = m_dir / ("ready" + id + ".png");
        const fs::path log = m_dir / ("events" + id + ".log"), err = m_dir / ("app" + id + ".err");
        const auto file = script("run" + id + ".txt",
                                 settingsLines() + "shot " + ready.string() + "\n" + c.lastLine + "\n");
        AppProcess app({"--screen", "04.Scene", "--script", file, "--data", data, "--log", log}, err);
        ASSERT_TRUE(app.waitForFile(ready, kTimeout)) << readFile(err);
        const std::string lastFlushed = readFile(data / "prefs.dat");

        app.signal(c.signal);
        auto status = app.wait(kTimeout);
        ASSERT_TRUE(status) << "the app still runs";
        EXPECT_EQ(*status, c.status) << readFile(err);

        // The preferences are whole and pass their check either way.
        const std::string text = readFile(data / "prefs.dat");
        std::map<std::string, std::variant<int, float, bool, std::string>> values;
        ASSERT_TRUE(platform::Prefs::parse(text, values)) << text;
        EXPECT_EQ(values["SoundVolume"], (std::variant<int, float, bool, std::string>(0.0f)));
        if (c.flushedAtQuit) {
            EXPECT_EQ(values["MusicVolume"], (std::variant<int, float, bool, std::string>(0.0f)));
            EXPECT_NE(readFile(log).find("quit by signal " + std::to_string(c.signal)), std::string::npos);
        } else {
            EXPECT_EQ(text, lastFlushed);
        }
        // Nothing half-made is left: no scratch file beside the two the app keeps.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(data)) names.insert(e.path().filename());
        EXPECT_EQ(names, (std::set<std::string>{"bubblebloom.lock", "prefs.dat"}));
    }
}

} // namespace
} // namespace bb::test
