/*
 * Gives each test a private engine that it steps by hand. The platform comes first, the engine is
 * built on it and the driver on the engine; teardown runs the other way and deletes the folder
 * last. Tests write layouts and pictures before they ask for a screen that uses them, then move
 * time on with frames().
 */
#pragma once
// An engine on the off-screen SDL platform with its own temporary asset tree and data folder.
#include "base/Files.h"
#include "base/Png.h"
#include "engine/Engine.h"
#include "engine/ScriptDriver.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace bb::engine::test {

class TestApp {
public:
    explicit TestApp(int width = 540, int height = 960) {
        // The process id keeps test programs that run side by side apart, and the counter does the
        // same for several TestApps in one process.
        static std::atomic<int> counter{0};
        m_dir = std::filesystem::temp_directory_path() /
                ("bb_engine_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(m_dir / "assets");
        std::filesystem::create_directories(m_dir / "data");
        platform::PlatformOptions o;
        o.headless = true;
        o.width = width;
        o.height = height;
        o.dataDir = m_dir / "data";
        std::string error;
        m_platform = platform::createSdlPlatform(o, error);
        // A constructor cannot use ASSERT_TRUE, which returns from a void function, so the failure
        // is thrown.
        if (!m_platform) throw std::runtime_error("no off-screen platform: " + error);
        m_engine = std::make_unique<Engine>(*m_platform, m_dir / "assets");
        m_driver = std::make_unique<ScriptDriver>(*m_engine);
    }
    ~TestApp() {
        // The engine refers to the platform and the driver to the engine, so users go before what
        // they use.
        m_driver.reset();
        m_engine.reset();
        m_platform.reset();
        // With an error code remove_all reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    Engine& engine() { return *m_engine; }
    ScriptDriver& driver() { return *m_driver; }
    platform::Platform& platform() { return *m_platform; }
    const std::filesystem::path& dir() const { return m_dir; }
    std::filesystem::path assets() const { return m_dir / "assets"; }

    /// Writes a file under the asset tree (folders made as needed).
    void writeAsset(const std::string& rel, const std::string& text) {
        auto p = assets() / rel;
        std::filesystem::create_directories(p.parent_path());
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(files::writeAtomic(p, text).ok());
    }
    /// Writes a one-colour PNG under the asset tree.
    void writePicture(const std::string& rel, int w, int h, Color c = Color::white()) {
        Picture pic(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto* px = pic.pixel(x, y);
                // Channels run from 0 to 1 and the fraction is cut off, so 0.5 becomes 127 and 1
                // becomes 255.
                px[0] = static_cast<std::uint8_t>(c.r * 255);
                px[1] = static_cast<std::uint8_t>(c.g * 255);
                px[2] = static_cast<std::uint8_t>(c.b * 255);
                px[3] = static_cast<std::uint8_t>(c.a * 255);
            }
        auto bytes = png::encode(pic);
        ASSERT_TRUE(bytes.ok());
        // Callers leave the extension out: "Images/Big/P0" becomes Images/Big/P0.png, which a
        // layout names as "Big/P0".
        auto p = assets() / (rel + ".png");
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(files::writeAtomic(p, *bytes).ok());
    }

    void frames(int n) { m_driver->frames(n); }

private:
    std::filesystem::path m_dir;
    // Declared in building order, so that if the constructor throws halfway, the finished members
    // are still destroyed in reverse.
    std::unique_ptr<platform::Platform> m_platform;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<ScriptDriver> m_driver;
};

} // namespace bb::engine::test
