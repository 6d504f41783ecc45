/*
 * Defines the words as compile-time constants that a caller picks from by language number, as in
 * kReset(2) for the Korean text. Position alone ties a variant to its language, so each list must
 * follow the order of LanguageId. The views point at string literals, which live as long as the
 * program, so nothing is copied or owned.
 */
#pragma once
// Words that several screens share: the pull-down menu of the editors and the studio, the
// shell's links and the language list.
#include "core/Localized.h"

namespace bb::texts {

// The outer braces open the Localized, the inner ones its array. A comma lost between two strings
// would still compile: the literals would join and each later language would move up one place.
inline constexpr Localized kReset{{"Reset", "リセット", "초기화", "重置", "重設", "Réinitialiser", "Zurücksetzen",
                                   "Reiniciar", "Redefinir", "Сбросить", "รีเซ็ต", "Đặt lại", "Ripristina",
                                   "Atur Ulang"}};
inline constexpr Localized kSaveLoad{{"Save / Load", "セーブ / ロード", "저장 / 불러오기", "保存 / 读取",
                                      "儲存 / 讀取", "Enregistrer / Charger", "Speichern / Laden",
                                      "Guardar / Cargar", "Salvar / Carregar", "Сохранить / Загрузить",
                                      "บันทึก / โหลด", "Lưu / Tải", "Salva / Carica", "Simpan / Muat"}};
// Japanese (1) and Traditional Chinese (4) share the same word, yet both entries are needed to
// keep the later positions right.
inline constexpr Localized kSetting{{"Setting", "設定", "설정", "设置", "設定", "Paramètres", "Einstellungen",
                                     "Ajustes", "Configurações", "Настройки", "การตั้งค่า", "Cài đặt",
                                     "Impostazioni", "Pengaturan"}};
// "Tutorial" stands at 0, 7, 8, 12 and 13. An empty string there would also show it, through the
// fallback to English.
inline constexpr Localized kTutorial{{"Tutorial", "チュートリアル", "튜토리얼", "教程", "教學", "Tutoriel",
                                      "Anleitung", "Tutorial", "Tutorial", "Обучение", "วิธีเล่น", "Hướng dẫn",
                                      "Tutorial", "Tutorial"}};
// Entries 3 and 4 are the Simplified and Traditional forms of the same phrase; keep them in that
// order.
inline constexpr Localized kMoreGames{{"More Games", "他のゲーム", "다른 게임", "更多游戏", "更多遊戲",
                                       "Plus de jeux", "Weitere Spiele", "Más juegos", "Mais jogos",
                                       "Другие игры", "เกมอื่น ๆ", "Thêm trò chơi", "Altri giochi",
                                       "Game Lainnya"}};
inline constexpr Localized kLeaveGame{{"Leave Game", "ゲームをやめる", "나가기", "离开", "離開", "Quitter",
                                       "Verlassen", "Salir", "Sair", "Выйти", "ออก", "Thoát", "Esci", "Keluar"}};
inline constexpr Localized kPrivacyPolicy{{"Privacy Policy", "プライバシーポリシー", "개인정보 처리방침", "隐私政策",
                                           "隱私權政策", "Politique de confidentialité", "Datenschutzerklärung",
                                           "Política de privacidad", "Política de Privacidade",
                                           "Политика конфиденциальности", "นโยบายความเป็นส่วนตัว",
                                           "Chính sách bảo mật", "Informativa sulla privacy",
                                           "Kebijakan Privasi"}};
inline constexpr Localized kPlayNow{{"Play Now", "今すぐプレイ", "지금 플레이", "立即开玩", "立即開玩", "Jouer",
                                     "Jetzt spielen", "Jugar ahora", "Jogar agora", "Играть", "เล่นเลย",
                                     "Chơi ngay", "Gioca ora", "Main Sekarang"}};

/// The language list of the settings window: each language under its own name.
inline constexpr std::string_view kLanguageNames[kLanguageCount] = {
    "English", "日本語", "한국어", "简体中文", "繁體中文", "Français", "Deutsch",
    "Español", "Português", "Русский", "ไทย", "Tiếng Việt", "Italiano", "Bahasa Indonesia",
};

} // namespace bb::texts
