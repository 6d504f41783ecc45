/*
 * Normalises the case of a language and a country and joins them into a tag, with Chinese mapped
 * to a script instead.
 */
#include "platform/sdl/Locale.h"

#include <algorithm>
#include <cctype>

namespace bb::platform::sdl {

std::string languageTagFromLocale(std::string language, std::string country) {
    auto lower = [](std::string s) {
        // Taking unsigned char matters: tolower is undefined for negative values other than EOF.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    auto upper = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
        return s;
    };
    language = lower(language);
    country = upper(country);
    if (language.empty()) return "en";
    if (language == "zh") {
        if (country == "CN" || country == "SG") return "zh-Hans";
        if (country == "TW" || country == "HK" || country == "MO") return "zh-Hant";
        // Any other country is dropped for Chinese, so "zh" with "US" gives "zh".
        return "zh";
    }
    return country.empty() ? language : language + "-" + country;
}

} // namespace bb::platform::sdl
