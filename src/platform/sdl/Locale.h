#pragma once
// Turning the system's locale into the language tag the app reads.
#include <string>

namespace bb::platform::sdl {

/// Builds a BCP 47 tag from a locale's language and country ("pt", "BR" → "pt-BR"). Chinese is
/// told apart by its script, as the app's language rule needs: mainland China and Singapore write
/// "zh-Hans", Taiwan, Hong Kong and Macau "zh-Hant"; Chinese without a country stays "zh".
std::string languageTagFromLocale(std::string language, std::string country);

} // namespace bb::platform::sdl
