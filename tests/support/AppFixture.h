#pragma once
// Boots the real app off-screen for screen tests: fixed-step clock, a temporary private data
// folder, the real asset tree and the event log, driven through the script driver.
#include "base/Geometry.h"
#include "core/Singleton.h"
#include "engine/Engine.h"
#include "engine/ScriptDriver.h"
#include "main/App.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace bb::testing {

struct BootOptions {
    std::string screen = "01.Intro";
    int market = 0;
    std::string languageTag = "en-US";
    int language = -1;
    int width = 540;
    int height = 960;
    bool debug = false;
    int androidSdk = 0;
    bool galleryRefused = false;  // the stand-in gallery refuses the permission
    // A boot straight into the scene editor stands for a later visit, so its tutorial does not
    // open by itself; tests of the first visit set this.
    bool sceneFirstVisit = false;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_dataDir = std::filesystem::temp_directory_path() /
                    ("bb-screen-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++));
        std::filesystem::remove_all(m_dataDir);
        std::filesystem::create_directories(m_dataDir);
    }
    void TearDown() override {
        shutdown();
        std::filesystem::remove_all(m_dataDir);
    }

    /// Starts the app (again, keeping the data folder: a restart).
    void boot(const BootOptions& o = {}) {
        shutdown();
        app::AppOptions options;
        options.platform.headless = true;
        options.platform.width = o.width;
        options.platform.height = o.height;
        options.platform.dataDir = m_dataDir;
        options.platform.languageTag = o.languageTag;
        options.platform.androidSdk = o.androidSdk;
        options.platform.galleryRefused = o.galleryRefused;
        options.firstScreen = o.screen;
        options.market = o.market;
        options.language = o.language;
        options.debug = o.debug;
        m_app = std::make_unique<app::App>(options);
        ASSERT_TRUE(m_app->ok()) << m_app->error();
        if (o.screen == "04.Scene" && !o.sceneFirstVisit) m_app->platform().prefs().setBool("STutorial", false);
        ASSERT_TRUE(m_app->start()) << m_app->error();
        m_driver = std::make_unique<engine::ScriptDriver>(m_app->engine());
        m_driver->frames(1);
    }
    void shutdown() {
        m_driver.reset();
        m_app.reset();
    }

    engine::ScriptDriver& app() { return *m_driver; }
    engine::Engine& engine() { return m_app->engine(); }
    platform::Platform& platform() { return m_app->platform(); }
    core::Singleton& global() { return *core::Singleton::instance; }
    std::string screen() { return engine().screens().activeName(); }
    const std::filesystem::path& dataDir() const { return m_dataDir; }

    /// Runs frames until the active screen is `name` (at most `seconds`).
    bool waitForScreen(const std::string& name, double seconds = 10) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (screen() == name) return true;
            app().frames(1);
        }
        return screen() == name;
    }
    void tap(const std::string& name) {
        auto status = app().tap(name);
        ASSERT_TRUE(status.ok()) << status.error().message;
    }
    int logCount(const std::string& line) {
        const auto& lines = platform().log().lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

private:
    static inline int s_counter = 0;
    std::filesystem::path m_dataDir;
    std::unique_ptr<app::App> m_app;
    std::unique_ptr<engine::ScriptDriver> m_driver;
};

} // namespace bb::testing
