#pragma once
// The app's own binary run off-screen as a separate process, for what only processes show: two
// copies on one data folder, and ending by signal.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace bb::test {

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

/// Every file below `dir` with its content, and every folder (content "/"), to compare a folder
/// before and after.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        auto name = std::filesystem::relative(e.path(), dir).string();
        out[name] = e.is_directory() ? "/" : readFile(e.path());
    }
    return out;
}

class AppProcess {
public:
    /// Starts `bubblebloom --headless ARGS`, its standard error going to `errFile`.
    AppProcess(const std::vector<std::string>& args, const std::filesystem::path& errFile) {
        std::vector<std::string> all{BB_APP_BINARY, "--headless"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~AppProcess() {
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    bool started() const { return m_pid > 0; }
    void signal(int sig) { ::kill(m_pid, sig); }

    /// The exit status once the process has ended (128 + the signal when a signal killed it), or
    /// nothing when it still runs after `timeout`.
    std::optional<int> wait(std::chrono::seconds timeout) {
        auto until = std::chrono::steady_clock::now() + timeout;
        while (!m_status) {
            int status = 0;
            pid_t got = ::waitpid(m_pid, &status, WNOHANG);
            if (got == m_pid) m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else if (std::chrono::steady_clock::now() > until) return std::nullopt;
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_status;
    }

    /// Waits until `file` exists while the process runs; false when it ended or time ran out.
    bool waitForFile(const std::filesystem::path& file, std::chrono::seconds timeout) {
        auto until = std::chrono::steady_clock::now() + timeout;
        while (!std::filesystem::exists(file)) {
            if (wait(std::chrono::seconds(0)) || std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

/// A fresh folder per test, removed afterwards.
class AppProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        m_dir = std::filesystem::temp_directory_path() / ("bb-process-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    /// A script file in the test's folder.
    std::filesystem::path script(const std::string& name, const std::string& text) {
        auto file = m_dir / name;
        writeFile(file, text);
        return file;
    }

    /// Lines for the scene editor (--screen 04.Scene): close its tutorial, set the sound volume
    /// to 0 and close the settings, which flushes the preferences, then open them again and set
    /// the music volume to 0, which stays in memory until the next flush.
    static std::string settingsLines() {
        return "frames 2\n"
               "tap GO_WindowTutorial/OnClickClose\n"
               "wait 0.6\n"
               "tap OnClickMenu\n"
               "tap OnClickSetting\n"
               "wait 0.4\n"
               "drag S_SoundVolume -700 0\n"
               "tap GO_WindowSetting/OnClickClose\n"
               "wait 0.6\n"
               "tap OnClickMenu\n"
               "tap OnClickSetting\n"
               "wait 0.4\n"
               "drag S_MusicVolume -700 0\n";
    }

    // Generous: a process under the sanitizers starts slowly. Nothing is timed tightly.
    static constexpr std::chrono::seconds kTimeout{60};
    std::filesystem::path m_dir;
};

} // namespace bb::test
