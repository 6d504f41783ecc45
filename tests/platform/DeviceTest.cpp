/*
 * Checks how a language and country become a tag, then how the off-screen platform keeps time,
 * holds its data folder, repeats its random numbers and merges injected input. The locale check is
 * a plain table; the other tests share a fixture that builds a new platform in its own temporary
 * folder for each test, so none depends on another having run. Two tests destroy that platform
 * midway and open a second one on the same folder, which works only in that order because a
 * running platform holds the folder.
 */
#include "Headless.h"
#include "platform/sdl/Locale.h"

#include <gtest/gtest.h>

using bb::platform::InputFrame;
using bb::platform::PointerPhase;

namespace {

// For Chinese the country picks the script and then drops out of the tag: CN and SG give zh-Hans,
// while TW, HK and MO give zh-Hant. With no country the script stays open. Other languages keep
// their country, letter case is put right ("PT" with "br" gives "pt-BR"), and an empty pair falls
// back to "en".
TEST(Locale, ChineseIsToldApartByScript) {
    struct Case {
        const char* language;
        const char* country;
        const char* tag;
    };
    const Case cases[] = {
        {"zh", "CN", "zh-Hans"}, {"zh", "SG", "zh-Hans"}, {"zh", "TW", "zh-Hant"}, {"zh", "HK", "zh-Hant"},
        {"zh", "MO", "zh-Hant"}, {"zh", "", "zh"},        {"ja", "JP", "ja-JP"},   {"ko", "", "ko"},
        {"PT", "br", "pt-BR"},   {"", "", "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(bb::platform::sdl::languageTagFromLocale(c.language, c.country), c.tag);
}

class DeviceTest : public ::testing::Test {
protected:
    // Declared before the platform, so the folder object is built first and outlives it.
    bb::test::TempDir dir;
    std::unique_ptr<bb::platform::Platform> platform = bb::test::headless(dir, 64, 64, "ko");
};

TEST_F(DeviceTest, OffScreenEveryFrameIsASixtiethOfASecond) {
    auto& clock = platform->clock();
    EXPECT_EQ(clock.now(), 0.0);
    // Asking for 30 frames a second must not stretch the off-screen step: 600 frames of 1/60 s
    // still add up to 10 s.
    clock.setTargetFps(30);
    for (int i = 0; i < 600; ++i) {
        EXPECT_EQ(clock.beginFrame(), 1.0 / 60.0);
        clock.endFrame();
    }
    EXPECT_DOUBLE_EQ(clock.now(), 10.0);
}

TEST_F(DeviceTest, OptionsAndTheDataFolderAreHonoured) {
    auto& device = platform->device();
    EXPECT_EQ(device.languageTag(), "ko");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
    EXPECT_EQ(device.dataDir(), dir / "data");
    EXPECT_EQ(platform->prefs().file(), dir / "data" / "prefs.dat");
    EXPECT_TRUE(platform->headless());
    EXPECT_EQ(device.androidSdk(), 0);
    EXPECT_FLOAT_EQ(platform->input().dragThreshold(), 10.0f);
}

// A second platform on a data folder that a running one holds stops before it writes anything:
// no event log, no preferences. Once the first has gone, the folder is free again.
TEST_F(DeviceTest, ASecondPlatformOnTheSameDataFolderStopsAndWritesNothing) {
    bb::platform::PlatformOptions options;
    options.headless = true;
    options.dataDir = dir / "data";
    options.logFile = dir / "second.log";
    std::string error;
    auto failure = bb::platform::StartFailure::None;
    EXPECT_EQ(bb::platform::createSdlPlatform(options, error, &failure), nullptr);
    EXPECT_EQ(failure, bb::platform::StartFailure::AlreadyOpen);
    EXPECT_NE(error.find("already open"), std::string::npos) << error;
    EXPECT_NE(error.find((dir / "data").string()), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "second.log"));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / "data")) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{bb::platform::kDataLockFile});

    platform.reset();
    // The failure variable still holds AlreadyOpen from the refused attempt, so a successful start
    // has to set it back to None.
    auto again = bb::platform::createSdlPlatform(options, error, &failure);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(failure, bb::platform::StartFailure::None);
}

// The upper bound is left out, so 3 to 9 yields 3 up to 8, and an empty range such as 5 to 5
// returns its lower bound.
TEST_F(DeviceTest, OffScreenRandomnessRepeatsAndStaysInRange) {
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) {
        int v = platform->device().randomInt(3, 9);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 9);
        first.push_back(v);
    }
    EXPECT_EQ(platform->device().randomInt(5, 5), 5);

    platform.reset();
    auto again = bb::test::headless(dir);
    std::vector<int> second;
    for (int i = 0; i < 50; ++i) second.push_back(again->device().randomInt(3, 9));
    EXPECT_EQ(first, second);
}

// Both injected frames come out of a single poll, with their pointer events joined in order (2 + 1
// = 3) and the position taken from the last one.
TEST_F(DeviceTest, InjectedInputArrivesWithTheNextPoll) {
    InputFrame a;
    a.pointer = {{PointerPhase::Down, {10, 20}}, {PointerPhase::Move, {15, 25}}};
    a.text = {"한"};
    InputFrame b;
    b.pointer = {{PointerPhase::Up, {30, 40}}};
    b.backPressed = true;
    b.scroll = 2;
    platform->inject(a);
    platform->inject(b);

    InputFrame got = platform->pollInput();
    ASSERT_EQ(got.pointer.size(), 3u);
    EXPECT_EQ(got.pointer[0].phase, PointerPhase::Down);
    EXPECT_EQ(got.pointer[2].phase, PointerPhase::Up);
    EXPECT_EQ(got.pointerPosition, (bb::Vec2{30, 40}));
    EXPECT_EQ(got.text, std::vector<std::string>{"한"});
    EXPECT_TRUE(got.backPressed);
    EXPECT_FLOAT_EQ(got.scroll, 2);

    InputFrame next = platform->pollInput();
    EXPECT_TRUE(next.pointer.empty());
    EXPECT_FALSE(next.backPressed);
    EXPECT_EQ(next.pointerPosition, (bb::Vec2{30, 40})); // the pointer stays where it was
}

TEST_F(DeviceTest, TextInputIsOnlyActiveWhileAFieldAsks) {
    auto& input = platform->input();
    EXPECT_FALSE(input.textInputActive());
    input.startTextInput({0, 0, 100, 20});
    EXPECT_TRUE(input.textInputActive());
    input.stopTextInput();
    EXPECT_FALSE(input.textInputActive());
}

} // namespace
