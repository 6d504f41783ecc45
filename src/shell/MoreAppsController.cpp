/*
 * Fills a window with five of the maker's other apps and opens the page of the one that is tapped.
 * bind() fetches the title and button texts and the links, ChangeTitle() writes the texts in the
 * current language, and OnClickAd() looks a page up by market and slot. Whether the window is open
 * is kept in the singleton, not here. ChangeTitle() and OnClickAd() use S_Singleton unchecked, so
 * it has to be set before they run.
 */
#include "shell/MoreAppsController.h"

#include "core/SharedTexts.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "engine/Engine.h"
#include "engine/Text.h"

#include <string>

namespace bb {

namespace {
// Entry i goes to slot i, so the first one lands in Txt_Title1. The languages stand in the same
// order in each entry, because one language number picks from all five.
constexpr Localized kAppNames[5] = {
    {{"Pocket Pet Salon", "ポケットペットサロン", "포켓 펫 살롱", "口袋宠物沙龙", "口袋寵物沙龍",
      "Salon des p'tits animaux", "Taschen-Tiersalon", "Salón de mascotas", "Salão de bichinhos",
      "Салон для питомцев", "ร้านเสริมสวยสัตว์เลี้ยง", "Tiệm thú cưng bỏ túi", "Salone dei cuccioli",
      "Salon Hewan Saku"}},
    {{"Cake Party Chef", "ケーキパーティーシェフ", "케이크 파티 셰프", "蛋糕派对大厨", "蛋糕派對大廚",
      "Chef de la fête des gâteaux", "Tortenparty-Koch", "Chef de fiesta de pasteles", "Chef da festa do bolo",
      "Шеф тортовой вечеринки", "เชฟปาร์ตี้เค้ก", "Đầu bếp tiệc bánh", "Chef della festa delle torte",
      "Koki Pesta Kue"}},
    {{"Tiny Town Builder", "ちいさな町づくり", "작은 마을 만들기", "小小城镇建造师", "小小城鎮建造師",
      "Bâtisseur de petite ville", "Kleinstadt-Baumeister", "Constructor de pueblito", "Construtor de cidadezinha",
      "Строитель городка", "สร้างเมืองจิ๋ว", "Xây thị trấn tí hon", "Costruttore di cittadine",
      "Pembangun Kota Mungil"}},
    {{"Dream Closet", "ドリームクローゼット", "드림 옷장", "梦想衣橱", "夢想衣櫥", "Dressing de rêve",
      "Traumkleiderschrank", "Armario de ensueño", "Closet dos sonhos", "Гардероб мечты", "ตู้เสื้อผ้าในฝัน",
      "Tủ đồ mơ ước", "Armadio dei sogni", "Lemari Impian"}},
    {{"Star Doodle", "スターらくがき", "별빛 낙서", "星星涂鸦", "星星塗鴉", "Gribouille étoilée", "Sternenkritzelei",
      "Garabatos de estrellas", "Rabiscos de estrelas", "Звёздные каракули", "วาดเล่นดวงดาว",
      "Vẽ nguệch ngoạc ngôi sao", "Scarabocchi di stelle", "Coretan Bintang"}},
};
} // namespace

void MoreAppsController::bind() {
    bindWindow();
    for (int i = 0; i < 5; ++i) {
        // Node names count from 1 and the arrays from 0: i = 4 fetches Txt_Title5 and Txt_Button5.
        Txt_Title[i] = find("Txt_Title" + std::to_string(i + 1)).get<engine::Text>();
        Txt_Button[i] = find("Txt_Button" + std::to_string(i + 1)).get<engine::Text>();
        if (!Txt_Title[i] || !Txt_Button[i]) throw engine::BindError("more-apps window: a title or button has no text");
    }
    m_links = Links::load(engine().assets());
    handleInt("OnClickAd", [this](int flag) { OnClickAd(flag); });
    handle("OnClickClose", [this] { OnClickClose(); });
}

// Answers closed while S_Singleton is still null.
bool MoreAppsController::openFlag() const { return S_Singleton && S_Singleton->GetShowMoreAppsPopup(); }
void MoreAppsController::setOpenFlag(bool open) { Singleton::instance->SetShowMoreAppsPopup(open); }

void MoreAppsController::ChangeTitle() {
    int language = S_Singleton->GetLanguage();
    for (int i = 0; i < 5; ++i) {
        Txt_Title[i]->setText(std::string(kAppNames[i](language)));
        Txt_Button[i]->setText(std::string(texts::kPlayNow(language)));
    }
}

void MoreAppsController::OnClickAd(int iFlag) {
    if (SC_Sounds) SC_Sounds->PlayClick();
    const std::string& url = m_links.appPage(S_Singleton->GetMarket(), iFlag);
    // With no page for this market and app, the tap gives its click sound and nothing else.
    if (!url.empty()) engine().platform().device().openUrl(url);
}

void MoreAppsController::OnClickClose() {
    // A second tap during the closing would otherwise click and close again.
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    CloseWindow();
}

} // namespace bb
