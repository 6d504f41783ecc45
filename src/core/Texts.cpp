/*
 * Keeps one table of words per language, indexed by language number, and answers a lookup from
 * that table, then from table 0, then with the identifier itself. load() has to succeed before
 * lookups find any words. The tr() functions go through the shared catalogue, and the one without
 * a language asks the global object for the current one.
 */
#include "core/Texts.h"

#include "base/Log.h"
#include "core/Singleton.h"
#include "engine/AssetStore.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

namespace bb::core {

namespace {

/// A language tag's parts in lower case; "_" separates like "-" (Android writes "zh_HK").
std::vector<std::string> tagParts(std::string_view tag) {
    // Starting with one part gives even an empty tag a parts[0] to compare. "zh_HK" becomes {"zh",
    // "hk"}.
    std::vector<std::string> parts(1);
    for (char c : tag) {
        if (c == '-' || c == '_') parts.emplace_back();
        else parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return parts;
}

} // namespace

bool Texts::load(const engine::AssetStore& assets) {
    auto list = assets.readJson("Texts/Languages");
    if (!list || !list->is_array() || list->empty()) {
        log::error("texts: the language list cannot be read" + (list ? std::string() : ": " + list.error().message));
        return false;
    }
    std::vector<Language> languages;
    for (const auto& entry : *list) {
        // A malformed entry still takes its place: the position is the language number, so
        // skipping it would shift the languages after it.
        Language language;
        if (entry.is_object() && entry.contains("code") && entry["code"].is_string())
            language.code = entry["code"].get<std::string>();
        if (entry.is_object() && entry.contains("deviceTags") && entry["deviceTags"].is_array())
            for (const auto& tag : entry["deviceTags"])
                if (tag.is_string()) language.deviceTags.push_back(tagParts(tag.get<std::string>()));
        languages.push_back(std::move(language));
    }

    std::vector<Table> tables(languages.size());
    for (std::size_t lang = 0; lang < languages.size(); ++lang) {
        const std::string& code = languages[lang].code;
        Result<nlohmann::json> json =
            code.empty() ? Result<nlohmann::json>(Error{"no code in the language list"}) : assets.readJson("Texts/" + code);
        if (!json) {
            // Language 0 must load because the others fall back to it; another language just keeps
            // an empty table.
            if (lang == 0) {
                log::error("texts: the English texts cannot be read: " + json.error().message);
                return false;
            }
            log::warn("texts: no texts for language " + std::to_string(lang) + " (" + code + "), English is used");
        } else if (json->is_object()) {
            for (auto& [id, words] : json->items())
                if (words.is_string()) tables[lang].emplace(id, words.get<std::string>());
        }
    }
    // The members change only here, so a failed load leaves the previous catalogue whole. Both are
    // replaced together, as languageCount() bounds the index into either.
    m_languages = std::move(languages);
    m_tables = std::move(tables);
    return true;
}

// A text that is found comes back as a view into its table, valid until a later load() replaces
// the tables.
std::string_view Texts::get(std::string_view id, int language) const {
    if (language >= 0 && language < languageCount()) {
        const Table& t = m_tables[static_cast<std::size_t>(language)];
        if (auto it = t.find(id); it != t.end()) return it->second;
    }
    if (!m_tables.empty())
        if (auto it = m_tables[0].find(id); it != m_tables[0].end()) return it->second;
    // The returned view must not depend on the caller's `id`, so the set keeps its own copy for
    // the rest of the run; adding to a std::set does not move the strings already in it. The lock
    // guards this set, the only state get() changes.
    static std::mutex mutex;
    static std::set<std::string, std::less<>> logged;
    std::lock_guard lock(mutex);
    if (logged.insert(std::string(id)).second) log::warn("texts: no text \"" + std::string(id) + "\"");
    return *logged.find(id);
}

bool Texts::has(std::string_view id, int language) const {
    if (language < 0 || language >= languageCount()) return false;
    return m_tables[static_cast<std::size_t>(language)].contains(id);
}

std::vector<std::string> Texts::identifiers() const {
    std::vector<std::string> ids;
    if (m_tables.empty()) return ids;
    ids.reserve(m_tables[0].size());
    for (const auto& [id, words] : m_tables[0]) ids.push_back(id);
    // The hash table has no order of its own to rely on.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string_view Texts::code(int language) const {
    if (language < 0 || language >= languageCount()) return {};
    return m_languages[static_cast<std::size_t>(language)].code;
}

int Texts::languageForDeviceTag(std::string_view tag) const {
    const std::vector<std::string> parts = tagParts(tag);
    // When several languages match, the one earlier in the list wins.
    for (std::size_t lang = 0; lang < m_languages.size(); ++lang) {
        for (const auto& wanted : m_languages[lang].deviceTags) {
            // "zh-TW" chooses Traditional Chinese for "zh-Hant-TW" and "zh_TW" alike, but a bare
            // "zh" names no script and matches neither Chinese.
            bool matches = !wanted.empty() && wanted[0] == parts[0] &&
                           std::all_of(wanted.begin() + 1, wanted.end(), [&](const std::string& p) {
                               return std::find(parts.begin() + 1, parts.end(), p) != parts.end();
                           });
            if (matches) return static_cast<int>(lang);
        }
    }
    return 0;
}

Texts& Texts::shared() {
    static Texts texts;
    return texts;
}

std::string_view tr(std::string_view id, int language) { return Texts::shared().get(id, language); }

std::string_view tr(std::string_view id) {
    return tr(id, Singleton::instance ? Singleton::instance->language() : 0);
}

std::string withValue(std::string_view words, std::string_view value) {
    constexpr std::string_view slot = "{0}";
    std::string out;
    // The search goes on behind the slot in `words`, so a "{0}" inside `value` is not replaced
    // again. For "Up to {0}!" and "20": found is 6, "Up to " and "20" are appended, at becomes 9,
    // and the last round appends "!".
    for (std::size_t at = 0;;) {
        std::size_t found = words.find(slot, at);
        out.append(words.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
        if (found == std::string_view::npos) return out;
        out.append(value);
        at = found + slot.size();
    }
}

} // namespace bb::core
