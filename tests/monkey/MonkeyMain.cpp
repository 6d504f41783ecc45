// bubblebloom-monkey: runs the real app off-screen under a random user for a number of frames,
// writes every action as a script line, and can then replay that script with the app itself in a
// fresh data folder and compare the two runs.
//
//   bubblebloom-monkey --seed N --frames N --out DIR [--replay APP] [app options]
//
// DIR gets monkey-SEED.txt (the script), run/ (the monkey's data folder and event log) and, with
// --replay, replay/ (the same for `APP --headless --script`). App options (--size, --language,
// --market, --android-sdk, ...) go to both runs. Exit 0 when the run (and the replay) passed.
#include "Monkey.h"

#include "engine/Engine.h"
#include "main/App.h"

#include <spawn.h>
#include <sys/wait.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const kUsage =
    "usage: bubblebloom-monkey --seed N --frames N --out DIR [--replay APP] [app options]\n"
    "  --seed N     the run's seed (the same seed and options give the same run)\n"
    "  --frames N   how long the run goes on, in frames of 1/60 s\n"
    "  --out DIR    where the script, the data folders and the event logs go\n"
    "  --replay APP replay the written script with APP --headless --script in a fresh data folder\n"
    "               and compare the screen, the texts shown, the files written and the event log\n";

struct Options {
    std::uint64_t seed = 0;
    long frames = 0;
    fs::path out;
    fs::path replay;
    std::vector<std::string> appArgs;
};

template <typename T>
bool parseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parse(int argc, char** argv, Options& o) {
    bool seed = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--seed" && hasValue) {
            if (!parseNumber(argv[++i], o.seed)) return false;
            seed = true;
        } else if (a == "--frames" && hasValue) {
            if (!parseNumber(argv[++i], o.frames) || o.frames < 1) return false;
        } else if (a == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (a == "--replay" && hasValue) {
            o.replay = argv[++i];
        } else if (a == "--headless" || a == "--script" || a == "--data" || a == "--log") {
            // The monkey sets these itself for both runs.
            return false;
        } else {
            o.appArgs.push_back(a);
        }
    }
    return seed && o.frames > 0 && !o.out.empty();
}

// Saved pictures and GIFs are named by the wall clock ("20250101120000", then "_1", "_2" within
// one second), which a replay does not share; such stamps read the same in both runs.
std::string withoutStamps(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = i;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        if (j - i == 14) {
            out += "<time>";
            if (j + 1 < s.size() && s[j] == '_' && s[j + 1] >= '0' && s[j + 1] <= '9') {
                ++j;
                while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
            }
            i = j;
        } else if (j > i) {
            out.append(s, i, j - i);
            i = j;
        } else {
            out += s[i++];
        }
    }
    return out;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every file below a folder by its relative path (stamps made alike), with its bytes. The data
// folder's lock file names the process that held it, which is never the same twice.
std::multimap<std::string, std::string> filesBelow(const fs::path& root) {
    std::multimap<std::string, std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().filename() != "bubblebloom.lock")
            out.emplace(withoutStamps(fs::relative(it->path(), root).generic_string()), readFile(it->path()));
    return out;
}

std::vector<std::string> logLines(const fs::path& file, const fs::path& dataDir) {
    std::vector<std::string> out;
    std::ifstream in(file);
    const std::string data = dataDir.string();
    for (std::string line; std::getline(in, line);) {
        for (std::size_t at; !data.empty() && (at = line.find(data)) != std::string::npos;) line.replace(at, data.size(), "<data>");
        out.push_back(withoutStamps(line));
    }
    return out;
}

// The differences between the two runs' folders and logs, one per line (empty when alike).
std::string compareRuns(const fs::path& run, const fs::path& replay) {
    std::ostringstream why;
    auto a = filesBelow(run / "data");
    auto b = filesBelow(replay / "data");
    for (auto it = a.begin(); it != a.end(); it = a.upper_bound(it->first)) {
        auto [ab, ae] = a.equal_range(it->first);
        auto [bb, be] = b.equal_range(it->first);
        std::vector<std::string> left, right;
        for (auto i = ab; i != ae; ++i) left.push_back(i->second);
        for (auto i = bb; i != be; ++i) right.push_back(i->second);
        std::sort(left.begin(), left.end());
        std::sort(right.begin(), right.end());
        if (right.empty()) {
            why << "  only the monkey's run wrote " << it->first << "\n";
        } else if (left != right) {
            why << "  " << it->first << " differs (" << left.front().size() << " bytes, replayed " << right.front().size() << ")\n";
        }
    }
    for (auto it = b.begin(); it != b.end(); it = b.upper_bound(it->first))
        if (a.find(it->first) == a.end()) why << "  only the replay wrote " << it->first << "\n";

    auto la = logLines(run / "events.log", fs::absolute(run / "data"));
    auto lb = logLines(replay / "events.log", fs::absolute(replay / "data"));
    for (std::size_t i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const std::string x = i < la.size() ? la[i] : "(end)";
        const std::string y = i < lb.size() ? lb[i] : "(end)";
        if (x != y) {
            why << "  event " << i + 1 << " of the log: \"" << x << "\", replayed \"" << y << "\"\n";
            break;
        }
    }
    return why.str();
}

int spawnAndWait(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << kUsage;
        return 2;
    }
    const fs::path out = fs::absolute(o.out);
    const fs::path script = out / ("monkey-" + std::to_string(o.seed) + ".txt");
    const fs::path runDir = out / "run";
    const fs::path replayDir = out / "replay";
    std::error_code ec;
    fs::remove_all(runDir, ec);
    fs::remove_all(replayDir, ec);
    fs::create_directories(runDir, ec);

    auto replayCommand = [&](const fs::path& data) {
        return "bubblebloom --headless " + (o.appArgs.empty() ? "" : joined(o.appArgs) + " ") + "--script " +
               script.string() + " --data " + data.string();
    };
    // Said first, so a run that a sanitizer ends still names what replays it.
    std::cout << "monkey: seed " << o.seed << ", " << o.frames << " frames, script " << script.string() << std::endl;
    auto fail = [&](const std::string& why) {
        std::cout << "monkey: FAILED with seed " << o.seed << ": " << why << "\n  script: " << script.string()
                  << "\n  replay: " << replayCommand(fs::path("FRESH-FOLDER")) << std::endl;
        return 1;
    };

    std::vector<std::string> appArgs = o.appArgs;
    for (const char* a : {"--headless", "--script"}) appArgs.emplace_back(a);
    appArgs.push_back(script.string());
    for (auto [flag, path] : {std::pair{"--data", runDir / "data"}, std::pair{"--log", runDir / "events.log"}}) {
        appArgs.emplace_back(flag);
        appArgs.push_back(path.string());
    }
    std::string error;
    auto options = bb::app::parseArguments(appArgs, error);
    if (!options) {
        std::cerr << error;
        return 2;
    }

    std::ofstream file(script, std::ios::binary);
    if (!file) return fail("cannot write the script");
    // A first line "#! OPTIONS" is how the scripted tests give a script its app options, so a
    // script kept as a regression test needs no editing.
    if (!o.appArgs.empty()) file << "#! " << joined(o.appArgs) << "\n";
    file << "# A monkey run: seed " << o.seed << ", " << o.frames << " frames"
         << (o.appArgs.empty() ? "" : ", app options " + joined(o.appArgs)) << ".\n"
         << "# Replay: " << replayCommand(fs::path("FRESH-FOLDER")) << "\n";
    file.flush();

    std::map<std::string, long> framesOn;
    long ran = 0;
    {
        bb::app::App app(*options);
        if (!app.ok()) return fail("the app cannot be built: " + app.error());
        if (!app.start()) return fail("the app cannot start: " + app.error());
        bb::engine::Engine& engine = app.engine();
        bb::monkey::Monkey monkey(engine, o.seed, [&](const std::string& line) { file << line << "\n" << std::flush; });
        const auto first = engine.time().frameCount;
        while (engine.time().frameCount - first < o.frames) {
            const std::string screen = engine.screens().activeName();
            const auto before = engine.time().frameCount;
            if (!monkey.step()) return fail("a line of its own did not pass: " + *monkey.failure());
            framesOn[screen] += engine.time().frameCount - before;
            if (engine.quitting()) return fail("the app quit (a way out the monkey does not guard)");
        }
        if (!monkey.finish() || !monkey.closingChecks())
            return fail("a line of its own did not pass: " + monkey.failure().value_or("?"));
        ran = engine.time().frameCount - first;
        file.close();
        // A script that ends saves the preferences, so the monkey's own run ends the same way.
        app.finish();

        std::cout << "monkey: " << ran << " frames;";
        for (const auto& [command, n] : monkey.counts()) std::cout << " " << command << " " << n;
        std::cout << "\nmonkey: frames per screen:";
        for (const auto& [screen, n] : framesOn) std::cout << " " << (screen.empty() ? "(none)" : screen) << " " << n;
        std::cout << std::endl;
    } // The app goes here, writing what it writes on its way out, as the replay's does.

    if (o.replay.empty()) return 0;
    fs::create_directories(replayDir, ec);
    std::vector<std::string> replay{o.replay.string(), "--headless"};
    replay.insert(replay.end(), o.appArgs.begin(), o.appArgs.end());
    for (const std::string& a : {std::string("--script"), script.string(), std::string("--data"), (replayDir / "data").string(),
                                 std::string("--log"), (replayDir / "events.log").string()})
        replay.push_back(a);
    const int rc = spawnAndWait(replay);
    if (rc != 0) return fail("the replay exited with " + std::to_string(rc));
    const std::string differences = compareRuns(runDir, replayDir);
    if (!differences.empty()) return fail("the replay differs:\n" + differences);
    std::cout << "monkey: the replay reached the same screen, texts, files and events" << std::endl;
    return 0;
}
