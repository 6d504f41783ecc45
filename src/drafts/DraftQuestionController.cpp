/*
 * Walks the leftover drafts through one window, one question at a time. ask() stores the list and
 * opens the window, showDraft() fills it from m_drafts[m_next], and both clicks end in answer(),
 * which keeps or removes the draft and moves m_next on. The caller's callback waits for
 * onWindowHidden(), once the last answer has closed the window.
 */
#include "drafts/DraftQuestionController.h"

#include "base/Png.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace bb::drafts {

namespace {
/// The side the picture is shown at in the window's frame (layout units).
constexpr float kPictureSide = 440;
} // namespace

void DraftQuestionController::bind() {
    bindWindow();
    m_view = views::DraftQuestionView::bind(*this, *this);
}

void DraftQuestionController::ask(std::vector<Draft> drafts, std::filesystem::path dataDir,
                                  std::function<void(std::vector<DraftKind>)> answered) {
    if (drafts.empty()) return;
    m_drafts = std::move(drafts);
    m_next = 0;
    m_dataDir = std::move(dataDir);
    m_kept.clear();
    m_answered = std::move(answered);
    // The global comes before showDraft(), which reads the language from it.
    takeGlobal();
    open();
    showDraft();
}

const Draft* DraftQuestionController::asking() const {
    // The pointer leads into m_drafts, so the next ask() makes it invalid.
    return m_next < m_drafts.size() && isOpen() ? &m_drafts[m_next] : nullptr;
}

void DraftQuestionController::showDraft() {
    const Draft& draft = m_drafts[m_next];
    const int language = global()->language();
    m_view.Txt_DraftText->setText(
        std::string(core::tr(draft.kind == DraftKind::Scene ? "shell.draft.scene" : "shell.draft.avatar", language)));
    m_view.Txt_DraftYes->setText(std::string(core::tr("shell.draft.yes", language)));
    m_view.Txt_DraftNo->setText(std::string(core::tr("shell.draft.no", language)));

    engine::Image& image = *m_view.Img_DraftPicture;
    auto size = png::readSize(draft.picture);
    if (draft.picture.empty() || !size || size->width <= 0 || size->height <= 0) {
        // A draft written before anything was drawn has no picture: the frame stays empty.
        image.node().setActive(false);
        return;
    }
    auto png = std::make_shared<const std::vector<std::uint8_t>>(draft.picture);
    // A new serial gives each showing its own entry name, so two drafts never share one. The
    // decode holds its own copy of the bytes and doesn't depend on m_drafts.
    auto entry = engine().pictures().entry("draft-picture/" + std::to_string(++m_pictureSerial), [png]() -> Result<Picture> {
        return png::decode(*png, kDraftPictureSide, kDraftPictureSide);
    });
    image.setPictureEntry(std::move(entry));
    image.prefetch();
    // The picture keeps its shape inside the square frame.
    const float k = kPictureSide / static_cast<float>(std::max(size->width, size->height));
    // A 512 by 256 picture gets k = 440 / 512 and shows at 440 by 220; a smaller one is scaled up.
    image.node().setSize({size->width * k, size->height * k});
    image.node().setActive(true);
}

void DraftQuestionController::onClickDraftYes() { answer(true); }
void DraftQuestionController::onClickDraftNo() { answer(false); }

void DraftQuestionController::answer(bool keep) {
    // Past the last answer m_next is out of range, so a further click must stop here.
    if (closing() || !asking()) return;
    if (sounds()) sounds()->playClick();
    const DraftKind kind = m_drafts[m_next].kind;
    if (keep) m_kept.push_back(kind);
    else DraftStore(m_dataDir).remove(kind);
    ++m_next;
    if (m_next < m_drafts.size()) {
        showDraft();
        return;
    }
    closeWindow();
}

void DraftQuestionController::onWindowHidden() {
    if (m_next < m_drafts.size() || !m_answered) return;
    // Emptied before the call, so the callback runs once per ask() and may itself call ask()
    // without losing the new callback.
    auto answered = std::exchange(m_answered, nullptr);
    answered(m_kept);
}

} // namespace bb::drafts
