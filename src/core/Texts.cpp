#include "core/Texts.h"

#include "base/Log.h"
#include "core/Singleton.h"
#include "engine/AssetStore.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

namespace bb {

bool Texts::load(const engine::AssetStore& assets) {
    for (std::size_t lang = 0; lang < kCodes.size(); ++lang) {
        Table table;
        auto json = assets.readJson("Texts/" + std::string(kCodes[lang]));
        if (!json) {
            if (lang == 0) {
                log::error("texts: the English texts cannot be read: " + json.error().message);
                return false;
            }
            log::warn("texts: no texts for " + std::string(kCodes[lang]) + ", English is used");
        } else if (json->is_object()) {
            for (auto& [id, words] : json->items())
                if (words.is_string()) table.emplace(id, words.get<std::string>());
        }
        m_tables[lang] = std::move(table);
    }
    return true;
}

std::string_view Texts::get(std::string_view id, int language) const {
    if (language >= 0 && language < static_cast<int>(kCodes.size())) {
        const Table& t = m_tables[static_cast<std::size_t>(language)];
        if (auto it = t.find(id); it != t.end()) return it->second;
    }
    if (auto it = m_tables[0].find(id); it != m_tables[0].end()) return it->second;
    static std::mutex mutex;
    static std::set<std::string, std::less<>> logged;
    std::lock_guard lock(mutex);
    if (logged.insert(std::string(id)).second) log::warn("texts: no text \"" + std::string(id) + "\"");
    return *logged.find(id);
}

bool Texts::has(std::string_view id, int language) const {
    if (language < 0 || language >= static_cast<int>(kCodes.size())) return false;
    return m_tables[static_cast<std::size_t>(language)].contains(id);
}

std::vector<std::string> Texts::identifiers() const {
    std::vector<std::string> ids;
    ids.reserve(m_tables[0].size());
    for (const auto& [id, words] : m_tables[0]) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

Texts& Texts::shared() {
    static Texts texts;
    return texts;
}

std::string_view tr(std::string_view id, int language) { return Texts::shared().get(id, language); }

std::string_view tr(std::string_view id) {
    return tr(id, Singleton::instance ? Singleton::instance->GetLanguage() : 0);
}

} // namespace bb
