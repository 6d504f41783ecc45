#pragma once
// The shell's outgoing links, read from the configuration asset "Data/Links".
#include <array>
#include <string>

namespace bb::engine {
class AssetStore;
}

namespace bb::windows {

struct Links {
    std::string privacy;
    std::array<std::string, 3> makerPage;                 // by market
    std::array<std::string, 3> reviewPage;                // this app's store page, by market
    std::array<std::array<std::string, 5>, 3> appPages;   // the five promoted apps, by market

    /// Reads the links; missing entries stay empty (and open nothing).
    static Links load(engine::AssetStore& assets);
    /// The store page of promoted app `flag` (1..5) for a market; empty for ONE store builds
    /// (which link to no single app page) and for anything out of range.
    const std::string& appPage(int market, int flag) const;
    /// The link for a market, or empty for a market outside 0..2.
    static const std::string& byMarket(const std::array<std::string, 3>& table, int market);
};

} // namespace bb::windows
