// What decoding holds in memory, measured by this test program's own allocator: the crafted
// files that claim huge counts stay within a small multiple of their size, linear-time inputs
// decode, and a device short of memory gets an error instead of an ended app.
#include "HostileFiles.h"

#include "core/records/RecordCodec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <optional>

namespace {

// Bytes held through operator new right now and at most since the last reset; above `limit` an
// allocation fails as it would on a device that is out of memory.
std::atomic<std::size_t> g_held{0}, g_peak{0}, g_limit{static_cast<std::size_t>(-1)};

void* allocate(std::size_t n) {
    if (g_held.load() + n > g_limit.load()) throw std::bad_alloc();
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    std::size_t now = g_held += malloc_usable_size(p);
    for (std::size_t peak = g_peak.load(); now > peak && !g_peak.compare_exchange_weak(peak, now);) {
    }
    return p;
}
void release(void* p) {
    if (!p) return;
    g_held -= malloc_usable_size(p);
    std::free(p);
}

} // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {

using namespace bb;

// The most a decode held above what was held before it.
template <typename F>
std::size_t peakOf(F&& f) {
    std::size_t before = g_held.load();
    g_peak = before;
    f();
    return g_peak.load() - before;
}

TEST(DecoderMemory, CraftedFilesStayWithinASmallMultipleOfTheirSize) {
    constexpr std::size_t kSize = std::size_t(4) << 20;
    for (const auto& [name, bytes] : hostile::worstInputs(kSize)) {
        // Captured by name: clang before 16 cannot capture a structured binding.
        std::size_t peak = peakOf([&input = bytes] {
            (void)decodeAny(input);
            (void)decodeScene(input);
        });
        // The mapping may build up to 24 bytes per input byte above a fixed floor (shared texts);
        // the reader itself far less. Before, a claim could make it hold 128 bytes per input byte.
        EXPECT_LT(peak, (std::size_t(33) << 20) + 40 * bytes.size()) << name << ": " << peak << " bytes for " << bytes.size();
        std::printf("%s: %.1f bytes held per input byte\n", name.c_str(), double(peak) / double(bytes.size()));
    }
}

TEST(DecoderMemory, CraftedFilesUnderAMemoryLimitAreErrorsNotAnEnd) {
    // A device with little memory left: whatever the crafted files claim, each decode ends in an
    // error and the next one runs.
    for (const auto& [name, bytes] : hostile::worstInputs(std::size_t(4) << 20)) {
        for (std::size_t room : {std::size_t(64) << 10, std::size_t(1) << 20, std::size_t(16) << 20}) {
            // Read whole: read as the app reads, the 2^31 array is cut to 100 entries and fits.
            g_limit = g_held.load() + room;
            auto any = decodeAny(bytes, {.whole = true});
            auto scene = decodeScene(bytes, {.whole = true});
            g_limit = static_cast<std::size_t>(-1);
            EXPECT_FALSE(any.ok()) << name << " with " << room << " bytes left";
            EXPECT_FALSE(scene.ok()) << name << " with " << room << " bytes left";
        }
    }
}

TEST(DecoderMemory, NullRunsCostNothingToRead) {
    auto bytes = hostile::nullRunArrays(std::size_t(1) << 20);
    std::size_t peak = peakOf([&] { EXPECT_FALSE(decodeAny(bytes).ok()); });
    EXPECT_LT(peak, 24 * bytes.size()) << peak;
    auto whole = decodeScene(hostile::hugeSceneArray(), {.whole = true});
    ASSERT_FALSE(whole.ok());
    EXPECT_NE(whole.error().message.find("more memory"), std::string::npos) << whole.error().message;
    // The app's reading keeps the 100 entries a scene's item arrays have, and allocates no more.
    std::optional<Result<SSaveData>> scene;
    peak = peakOf([&] { scene = decodeScene(hostile::hugeSceneArray()); });
    ASSERT_TRUE(scene->ok()) << scene->error().message;
    EXPECT_EQ((**scene).sEtc->size(), 100u);
    EXPECT_LT(peak, std::size_t(64) << 10) << peak;
}

TEST(DecoderMemory, WhatTheAppLeavesOutIsNeverAllocated) {
    // A thousand distinct frames as the editor saves scenes (arrays of 20 and 100): read whole,
    // every one is built; the app's reading stops at the thirty a movie holds. Megabyte texts:
    // read whole they are copied; the app's reading copies the few code points their fields hold.
    MovieData many;
    for (int i = 0; i < 1000; ++i) {
        SSaveData frame;
        frame.Init(20, 100);
        frame.iBackgroundIndex = i;
        many.L_FrameData->add(std::move(frame));
    }
    const std::string megabyte(std::size_t(1) << 20, 'x');
    const struct {
        const char* what;
        RecordBytes bytes;
    } cases[] = {
        {"1000 frames", encode(many)},
        {"a megabyte title and three bubble texts", encode(hostile::sceneWithTexts(megabyte, 3))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t whole = peakOf([&] { EXPECT_TRUE(decodeAny(c.bytes, {.whole = true}).ok()); });
        const std::size_t app = peakOf([&] { EXPECT_TRUE(decodeAny(c.bytes).ok()); });
        // The reader's own graph grows with the file (a few bytes per frame reference, none for
        // a text); what the app keeps does not.
        EXPECT_GT(whole, c.bytes.size()) << whole;
        EXPECT_LT(app, c.bytes.size()) << app;
        std::printf("%s (%zu bytes): %zu bytes held read whole, %zu as the app reads it\n", c.what, c.bytes.size(),
                    whole, app);
    }
}

TEST(DecoderMemory, FiftyThousandMembersAreCheckedQuickly) {
    // Comparing each name with every other took seconds here; sorting takes milliseconds.
    auto r = decodeScene(hostile::manyMembers(50000));
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("unknown member m0"), std::string::npos) << r.error().message;
    auto twice = hostile::manyMembers(50000);
    std::string text(twice.begin(), twice.end());
    text.replace(text.find("m49999"), 6, "m12345");
    auto dup = decodeScene(RecordBytes(text.begin(), text.end()));
    ASSERT_FALSE(dup.ok());
    EXPECT_NE(dup.error().message.find("names member m12345 twice"), std::string::npos) << dup.error().message;
}

TEST(DecoderMemory, RunningOutOfMemoryIsAnErrorNotAnEnd) {
    SSaveData scene;
    scene.Init(20, 100);
    scene.SSceneImage = std::string(std::size_t(8) << 20, 'Q');
    RecordBytes bytes = encode(scene);
    // Room for the input but not for a copy of its picture text.
    g_limit = g_held.load() + (std::size_t(4) << 20);
    auto r = decodeScene(bytes);
    auto any = decodeAny(bytes);
    g_limit = static_cast<std::size_t>(-1);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("not enough memory"), std::string::npos) << r.error().message;
    EXPECT_FALSE(any.ok());
    EXPECT_TRUE(decodeScene(bytes).ok());
}

} // namespace
