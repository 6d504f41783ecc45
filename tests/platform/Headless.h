#pragma once
// An off-screen platform in a fresh data folder, as the screen tests use it.
#include "TempDir.h"
#include "base/Log.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

namespace bb::test {

inline std::unique_ptr<platform::Platform> headless(const TempDir& dir, int w = 64, int h = 64,
                                                    std::string language = "en-US") {
    log::setQuiet(true);
    platform::PlatformOptions options;
    options.headless = true;
    options.width = w;
    options.height = h;
    options.dataDir = dir / "data";
    options.languageTag = std::move(language);
    std::string error;
    auto p = platform::createSdlPlatform(options, error);
    EXPECT_TRUE(p) << error;
    return p;
}

} // namespace bb::test
