#pragma once
// The app's words as data: one baked file per language ("Texts/en.json", "Texts/ja.json", …),
// each a flat object from a text's identifier to its words. Code names a text by identifier
// ("scene.info.itemLimit") and asks for it in a language at the moment it sets a label, so a
// change of language shows the next time a screen sets its texts.
//
// A text missing from a language falls back to English; an identifier missing from English is
// returned as it stands (and logged once), so a forgotten text shows on screen instead of
// crashing, and the catalogue test catches it.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bb::engine {
class AssetStore;
}

namespace bb {

class Texts {
public:
    /// The language codes of the files, in language-number order (0 English … 13 Indonesian).
    static constexpr std::array<std::string_view, 14> kCodes{
        "en", "ja", "ko", "zh-Hans", "zh-Hant", "fr", "de", "es", "pt", "ru", "th", "vi", "it", "id"};

    /// Reads every language file of the asset tree; false (with a log line) when English is missing.
    bool load(const engine::AssetStore& assets);
    /// The words of `id` in `language` (English when that language lacks it, the identifier when
    /// English lacks it too).
    std::string_view get(std::string_view id, int language) const;
    /// True when the language's own file has the identifier (no fallback).
    bool has(std::string_view id, int language) const;
    /// Every identifier of the English file, sorted.
    std::vector<std::string> identifiers() const;

    /// The app's one catalogue, loaded by the boot code.
    static Texts& shared();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;
    std::array<Table, kCodes.size()> m_tables;
};

/// The words of `id` in `language`, from the shared catalogue.
std::string_view tr(std::string_view id, int language);
/// The words of `id` in the global object's current language (English before it exists).
std::string_view tr(std::string_view id);

} // namespace bb
