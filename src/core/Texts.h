#pragma once
// The app's words as data: one baked file per language ("Texts/en.json", "Texts/ja.json", …),
// each a flat object from a text's identifier to its words, and the list of languages
// ("Texts/Languages.json": each language's code and the device tags that choose it, in the order
// of the language numbers). Code names a text by identifier ("scene.info.itemLimit") and asks for
// it in a language at the moment it sets a label, so a change of language shows the next time a
// screen sets its texts.
//
// A text missing from a language falls back to English (language 0); an identifier missing from
// English is returned as it stands (and logged once), so a forgotten text shows on screen instead
// of crashing, and the catalogue test catches it.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bb::engine {
class AssetStore;
}

namespace bb::core {

class Texts {
public:
    /// Reads the language list and every language's file; false (with a log line) when the list
    /// or the English texts are missing.
    bool load(const engine::AssetStore& assets);
    /// The words of `id` in `language` (English when that language lacks it, the identifier when
    /// English lacks it too).
    std::string_view get(std::string_view id, int language) const;
    /// True when the language's own file has the identifier (no fallback).
    bool has(std::string_view id, int language) const;
    /// Every identifier of the English file, sorted.
    std::vector<std::string> identifiers() const;

    /// How many languages the app offers (numbers 0 … count − 1).
    int languageCount() const { return static_cast<int>(m_languages.size()); }
    /// The code of a language's folder and file ("en", "zh-Hans"); empty for an unknown number.
    std::string_view code(int language) const;
    /// The language a device set to `tag` ("ko-KR", "zh_HK", "pt-BR") starts in: the first
    /// language with a device tag whose parts all appear in `tag` with the same first part;
    /// English when none has.
    int languageForDeviceTag(std::string_view tag) const;

    /// The app's one catalogue, loaded by the boot code.
    static Texts& shared();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;
    struct Language {
        std::string code;
        /// Each device tag split into its lower-case parts ("zh-TW" → {"zh", "tw"}).
        std::vector<std::vector<std::string>> deviceTags;
    };
    std::vector<Language> m_languages;
    std::vector<Table> m_tables;
};

/// The words of `id` in `language`, from the shared catalogue.
std::string_view tr(std::string_view id, int language);
/// The words of `id` in the global object's current language (English before it exists).
std::string_view tr(std::string_view id);
/// `words` with each "{0}" replaced by `value`: a message says its number where its language
/// puts it ("You can place up to 20 avatars at once.", "アバターは一度に20人まで置けます。").
std::string withValue(std::string_view words, std::string_view value);

} // namespace bb::core
