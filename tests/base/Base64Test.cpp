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

} // namespace
