#include "shell/ReviewController.h"

#include "core/Localized.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "shell/Links.h"

namespace bb {

namespace {
constexpr Localized kReviewText{{
    "Thank you for enjoying 'Bubble Bloom'.\n\nWe can make more fun game if you write review the game.",
    "「バブルブルーム」を遊んでくれてありがとう！\n\nレビューを書いてくれると、もっと楽しいゲームを作る力になります。",
    "'버블 블룸'을 즐겨 주셔서 고마워요!\n\n리뷰를 남겨 주시면 더 재미있는 게임을 만들 수 있어요.",
    "感谢你喜欢《泡泡花开》！\n\n如果你为游戏写下评价，我们就能做出更多好玩的游戏。",
    "感謝你喜歡《泡泡花開》！\n\n如果你為遊戲寫下評價，我們就能做出更多好玩的遊戲。",
    "Merci de jouer à « Bubble Bloom » !\n\nSi tu écris un avis, nous pourrons créer encore plus de jeux amusants.",
    "Danke, dass dir „Bubble Bloom“ gefällt!\n\nWenn du eine Bewertung schreibst, können wir noch mehr lustige Spiele machen.",
    "¡Gracias por disfrutar de «Bubble Bloom»!\n\nSi escribes una reseña, podremos crear juegos aún más divertidos.",
    "Obrigado por se divertir com \"Bubble Bloom\"!\n\nSe você escrever uma avaliação, poderemos criar jogos ainda mais divertidos.",
    "Спасибо, что играешь в «Bubble Bloom»!\n\nЕсли ты напишешь отзыв, мы сможем сделать ещё больше весёлых игр.",
    "ขอบคุณที่สนุกกับ 'Bubble Bloom'\n\nถ้าช่วยเขียนรีวิวให้เรา เราจะสร้างเกมสนุก ๆ ได้อีกมากมาย",
    "Cảm ơn bạn đã yêu thích 'Bubble Bloom'.\n\nNếu bạn viết đánh giá, chúng tôi có thể làm thêm nhiều trò chơi vui hơn nữa.",
    "Grazie per esserti divertito con \"Bubble Bloom\"!\n\nSe scrivi una recensione, potremo creare giochi ancora più divertenti.",
    "Terima kasih sudah menikmati 'Bubble Bloom'.\n\nJika kamu menulis ulasan, kami bisa membuat lebih banyak game seru.",
}};
} // namespace

void ReviewController::bind() {
    bindWindow();
    Txt_ReviewText = find("Txt_ReviewText").get<engine::Text>();
    if (!Txt_ReviewText) throw engine::BindError("review window: Txt_ReviewText has no text");
    m_links = Links::load(engine().assets());
    handle("OnClickReview", [this] { OnClickReview(); });
    handle("OnClickClose", [this] { OnClickClose(); });
}

bool ReviewController::openFlag() const { return S_Singleton && S_Singleton->GetShowReviewPopup(); }
void ReviewController::setOpenFlag(bool open) { Singleton::instance->SetShowReviewPopup(open); }

void ReviewController::onWindowShown() {
    if (!m_textSet) {
        m_textSet = true;
        Txt_ReviewText->setText(std::string(kReviewText(S_Singleton->GetLanguage())));
    }
}

void ReviewController::onWindowHidden() {
    // The store opens only after the window has gone, and only when the review button closed it.
    if (bReview) {
        bReview = false;
        Review();
    }
}

void ReviewController::OnClickReview() {
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    bReview = true;
    CloseWindow();
}

void ReviewController::OnClickClose() {
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    CloseWindow();
}

void ReviewController::Review() {
    const std::string& url = Links::byMarket(m_links.reviewPage, S_Singleton->GetMarket());
    if (S_Singleton->GetMarket() == 1 || url.empty()) return;
    engine().platform().device().openUrl(url);
}

} // namespace bb
