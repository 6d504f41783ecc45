/*
 * Turns a device language tag into a language number by normalising it, splitting off the language
 * and, for Chinese, looking at the script or region.
 */
#include "core/Localized.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace bb {

int languageFromDeviceTag(std::string_view tagView) {
    std::string tag(tagView);
    std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) {
        return c == '_' ? '-' : static_cast<char>(std::tolower(c));
    });
    std::string lang = tag.substr(0, tag.find('-'));
    std::string rest = tag.size() > lang.size() ? tag.substr(lang.size()) : "";
    // Hyphens on both sides make only whole subtags match: "zh_Hant_TW" becomes "zh-hant-tw", rest
    // is "-hant-tw", and "-hant-" is found in "-hant-tw-".
    auto has = [&](const char* part) { return (rest + "-").find(std::string("-") + part + "-") != std::string::npos; };

    if (lang == "zh") {
        if (has("hans") || has("cn") || has("sg")) return kChineseSimplified;
        if (has("hant") || has("tw") || has("hk") || has("mo")) return kChineseTraditional;
        return kEnglish;
    }
    // Both "id" and the older code "in" mean Indonesian.
    static const std::pair<const char*, int> kCodes[] = {
        {"ja", kJapanese}, {"ko", kKorean}, {"fr", kFrench}, {"de", kGerman}, {"es", kSpanish},
        {"pt", kPortuguese}, {"ru", kRussian}, {"th", kThai}, {"vi", kVietnamese}, {"it", kItalian},
        {"id", kIndonesian}, {"in", kIndonesian},
    };
    for (auto& [code, id] : kCodes)
        if (lang == code) return id;
    return kEnglish;
}

} // namespace bb
