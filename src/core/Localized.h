#pragma once
// A text in the app's 14 languages, picked by language number at the moment it is set.
#include <array>
#include <string_view>

namespace bb {

/// Language numbers, in the order every localized text lists its variants.
enum LanguageId : int {
    kEnglish = 0, kJapanese, kKorean, kChineseSimplified, kChineseTraditional, kFrench, kGerman,
    kSpanish, kPortuguese, kRussian, kThai, kVietnamese, kItalian, kIndonesian,
};
constexpr int kLanguageCount = 14;

struct Localized {
    std::array<std::string_view, kLanguageCount> variants;

    /// The variant of `language`; numbers without a variant of their own use English.
    constexpr std::string_view operator()(int language) const {
        if (language < 0 || language >= kLanguageCount || variants[language].empty()) return variants[0];
        return variants[language];
    }
};

/// The default language for a device language tag ("ko", "zh-Hans", "pt-BR"): Chinese counts only
/// with a script (or a region that implies one); anything unknown is English.
int languageFromDeviceTag(std::string_view tag);

} // namespace bb
