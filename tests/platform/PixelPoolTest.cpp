#include "platform/sdl/PixelPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using bb::platform::sdl::PixelPool;

namespace {

constexpr std::size_t kKiB = 1024, kMiB = 1024 * 1024;

TEST(PixelPool, SizesRoundUpToEightStepsPerPowerOfTwo) {
    const struct {
        std::size_t bytes, size;
    } cases[] = {
        {1, 256 * kKiB},                 // below the pool's smallest, as the smallest
        {256 * kKiB, 256 * kKiB},        // a class exactly
        {256 * kKiB + 1, 288 * kKiB},    // the next step of 32 KiB
        {511 * kKiB, 512 * kKiB},
        {1080 * 1920 * 4, 8 * kMiB + 0}, // a full-screen picture: 7.9 MiB into the 8 MiB class
        {8 * kMiB + 1, 9 * kMiB},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PixelPool::sizeClass(c.bytes), c.size) << c.bytes;
        EXPECT_GE(PixelPool::sizeClass(c.bytes), c.bytes);
    }
}

TEST(PixelPool, AGivenBackBlockIsTakenAgainAndComesBackZeroedWhenAskedTo) {
    PixelPool pool;
    auto* first = static_cast<std::uint8_t*>(pool.take(kMiB, false));
    ASSERT_NE(first, nullptr);
    std::memset(first, 0xAB, kMiB);
    EXPECT_EQ(pool.sizeOf(first), kMiB);
    EXPECT_TRUE(pool.give(first));
    EXPECT_EQ(pool.stats().keptBytes, kMiB);

    // Another size of the same class gets the same block, with none of the old bytes.
    auto* again = static_cast<std::uint8_t*>(pool.take(kMiB - 4096, true));
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.stats().reused, 1u);
    for (std::size_t i = 0; i < kMiB - 4096; ++i) ASSERT_EQ(again[i], 0) << i;
    EXPECT_TRUE(pool.give(again));

    // What the pool never handed out is not its to take back.
    int onTheStack = 0;
    EXPECT_FALSE(pool.give(&onTheStack));
    EXPECT_EQ(pool.sizeOf(&onTheStack), 0u);
}

TEST(PixelPool, NeverKeepsMoreThanItsBudgetUnused) {
    PixelPool pool;
    std::vector<void*> blocks;
    for (std::size_t given = 0; given < PixelPool::kKeptBytes + 8 * kMiB; given += 4 * kMiB)
        blocks.push_back(pool.take(4 * kMiB, false));
    for (void* b : blocks) EXPECT_TRUE(pool.give(b));
    const auto stats = pool.stats();
    EXPECT_LE(stats.keptBytes, PixelPool::kKeptBytes);
    EXPECT_GT(stats.keptBytes, PixelPool::kKeptBytes - 4 * kMiB);
    EXPECT_EQ(stats.liveBlocks, 0u);
}

} // namespace
