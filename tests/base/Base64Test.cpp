// Base64 as the records carry it: every length and every byte value round-trips, and anything
// outside the strict form is refused with its position.
#include "base/Base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace bb;

namespace {

TEST(Base64, KnownTexts) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [plain, text] : cases) {
        std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(base64::encode(bytes), text);
        auto back = base64::decode(text);
        ASSERT_TRUE(back.ok()) << text;
        EXPECT_EQ(*back, bytes) << text;
    }
}

TEST(Base64, EveryLengthRoundTrips) {
    std::mt19937 rng(7);
    for (std::size_t n = 0; n < 300; ++n) {
        std::vector<std::uint8_t> bytes(n);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        auto text = base64::encode(bytes);
        ASSERT_EQ(text.size(), (n + 2) / 3 * 4);
        auto back = base64::decode(text);
        ASSERT_TRUE(back.ok()) << n;
        EXPECT_EQ(*back, bytes) << n;
    }
}

TEST(Base64, MalformedTextIsRefused) {
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zg==Zg==", "Zm9v!A==", "Zm9vYmF=Zm9v", "=Zm9", "Zm\n9v",
                            "Zm9vYm=y", "Zm9vYmFy\xc3\xa9===", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv-w=="})
        EXPECT_FALSE(base64::decode(bad).ok()) << bad;
    auto r = base64::decode("AAAAAAAAAAAA*AAA");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("12"), std::string::npos) << r.error().message;
}

// Texts long enough for the vector path: every position of a long text, every byte that is not
// in the alphabet, is refused with that position, and a large random text round-trips through
// both directions exactly as the plain rule gives it.
TEST(Base64, EveryPositionAndEveryForeignByteIsCaught) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 rng(3);
    std::vector<std::uint8_t> bytes(99);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    const std::string text = base64::encode(bytes);
    for (std::size_t at = 0; at < text.size(); ++at)
        for (int c = 0; c < 256; ++c) {
            if (alphabet.find(static_cast<char>(c)) != std::string::npos) continue;
            if (c == '=' && at + 2 >= text.size()) continue; // padding is allowed there
            std::string bad = text;
            bad[at] = static_cast<char>(c);
            auto r = base64::decode(bad);
            ASSERT_FALSE(r.ok()) << at << " " << c;
            EXPECT_NE(r.error().message.find(" at " + std::to_string(at)), std::string::npos) << r.error().message;
        }
}

TEST(Base64, LargeTextsFollowThePlainRule) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 rng(5);
    for (std::size_t n : {std::size_t(4096), std::size_t(100000), std::size_t(100001), std::size_t(100002)}) {
        std::vector<std::uint8_t> bytes(n);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        std::string expected;
        std::uint32_t acc = 0;
        int bits = 0;
        for (std::uint8_t b : bytes) {
            acc = (acc << 8) | b;
            bits += 8;
            while (bits >= 6) expected += alphabet[(acc >> (bits -= 6)) & 63];
        }
        if (bits) expected += alphabet[(acc << (6 - bits)) & 63];
        while (expected.size() % 4) expected += '=';
        ASSERT_EQ(base64::encode(bytes), expected) << n;
        auto back = base64::decode(expected);
        ASSERT_TRUE(back.ok()) << n;
        EXPECT_EQ(*back, bytes) << n;
    }
}

} // namespace
