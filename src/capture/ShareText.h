#pragma once
// The share's text: the product's hashtag in the user's language and, for the three store builds,
// a line break and the product's store page. Hashtags and links are configuration, read from the
// "share" entry of "Data/Links".
#include <array>
#include <string>

namespace bb::engine {
class AssetStore;
}

namespace bb::capture {

struct ShareLinks {
    std::array<std::string, 14> hashtag;   // by language number
    std::string androidPage;               // the Android store's page
    std::array<std::string, 14> iosPage;   // the iOS store's page in the country store of each language

    /// Reads the links; a missing entry stays empty and "#BubbleBloom" stands for a missing hashtag.
    static ShareLinks load(engine::AssetStore& assets);
};

/// The text for `language` on a build for `market`: the hashtag, then "\n" and the store page for
/// markets 0 (the Android store page), 1 and 2 (the iOS page of the language's country store); the
/// hashtag alone for any other market.
std::string shareText(const ShareLinks& links, int language, int market);

} // namespace bb::capture
