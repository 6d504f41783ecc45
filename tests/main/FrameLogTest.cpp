// --frame-log writes one line per frame as the frame ends: its number, the milliseconds of
// update, draw and present, and the script line the frame ran for. The times differ from run to
// run, so only their form is checked; the frames and their lines are exact, the clock being fixed.
#include "AppProcess.h"

#include <gtest/gtest.h>

#include <regex>

namespace fs = std::filesystem;

namespace bb::test {
namespace {

using FrameLog = AppProcessTest;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// Checks every line's form and that the frames count up from 1; gives the script part of each.
std::vector<std::string> scriptParts(const std::vector<std::string>& lines) {
    static const std::regex form(R"(frame (\d+) update \d+\.\d{3} draw \d+\.\d{3} present \d+\.\d{3}(?: (line \d+ .*))?)");
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(lines[i], m, form)) << lines[i];
        if (m.empty()) continue;
        EXPECT_EQ(m[1].str(), std::to_string(i + 1)) << lines[i];
        parts.push_back(m[2].str());
    }
    return parts;
}

TEST_F(FrameLog, EveryFrameOfAScriptGetsALineNamingItsScriptLine) {
    const fs::path log = m_dir / "frames.log", err = m_dir / "app.err";
    // A comment and a blank line run no frame; a wait of 0.05 s runs three at 1/60 s.
    const auto file = script("run.txt", "frames 2\n# a comment\n\nwait 0.05\nframes 1\n");
    AppProcess app({"--screen", "04.Scene", "--script", file, "--data", m_dir / "data", "--frame-log", log}, err);
    auto status = app.wait(kTimeout);
    ASSERT_TRUE(status) << "the app still runs";
    ASSERT_EQ(*status, 0) << readFile(err);
    EXPECT_EQ(scriptParts(linesOf(readFile(log))),
              (std::vector<std::string>{"line 1 frames 2", "line 1 frames 2", "line 4 wait 0.05", "line 4 wait 0.05",
                                        "line 4 wait 0.05", "line 5 frames 1"}));
}

TEST_F(FrameLog, AKilledRunKeepsTheLinesOfTheFramesItFinished) {
    const fs::path log = m_dir / "frames.log", err = m_dir / "app.err", ready = m_dir / "ready.png";
    // The shot's frame ends before its file is checked for; the stall then runs no frame.
    const auto file = script("run.txt", "frames 3\nshot " + ready.string() + "\nstall 600\n");
    AppProcess app({"--screen", "04.Scene", "--script", file, "--data", m_dir / "data", "--frame-log", log}, err);
    ASSERT_TRUE(app.waitForFile(ready, kTimeout)) << readFile(err);
    app.signal(SIGKILL);
    ASSERT_TRUE(app.wait(kTimeout));
    const std::string text = readFile(log);
    EXPECT_EQ(text.back(), '\n') << "a line was cut";
    EXPECT_EQ(scriptParts(linesOf(text)),
              (std::vector<std::string>{"line 1 frames 3", "line 1 frames 3", "line 1 frames 3",
                                        "line 2 shot " + ready.string()}));
}

TEST_F(FrameLog, AFrameLogThatCannotBeWrittenStopsTheStart) {
    const fs::path err = m_dir / "app.err";
    const auto file = script("run.txt", "frames 1\n");
    AppProcess app({"--script", file, "--data", m_dir / "data", "--frame-log", m_dir / "no-such-folder" / "f.log"},
                   err);
    auto status = app.wait(kTimeout);
    ASSERT_TRUE(status) << "the app still runs";
    EXPECT_EQ(*status, 1);
    EXPECT_NE(readFile(err).find("cannot write the frame log"), std::string::npos) << readFile(err);
}

} // namespace
} // namespace bb::test
