#pragma once
// Values fixed per build (or set on the command line for tests and scripted runs).
namespace bb::core {

struct AppConfig {
    int market = 0;             // 0 Google Play, 1 ONE store, 2 Apple App Store
    bool debug = false;         // shows the avatar editor's debug button
    int languageOverride = -1;  // a language number that replaces the device language on a first launch
};

/// The configuration of this run; main sets it before the first screen starts.
AppConfig& appConfig();

} // namespace bb::core
