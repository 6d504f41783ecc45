#pragma once
// The question the menu asks when the app starts and an editor's draft was left behind (the app
// was killed, crashed, or quit with the work unsaved): the draft's small picture, what it is,
// and Yes (go on with it) or No (throw it away). With two drafts (a scene kept while an avatar
// was being made) it asks about each in turn, the most recent first.
#include "core/WindowController.h"
#include "core/records/Draft.h"
#include "views/drafts/DraftQuestionView.h"

#include <functional>
#include <vector>

namespace bb::drafts {

class DraftQuestionController : public core::WindowController, private views::DraftQuestionView::Handlers {
public:
    void bind() override;

    /// Opens the window on the first of `drafts` (none: nothing happens). When every draft has
    /// its answer, `answered` runs with the kinds the child wants back; a declined draft is
    /// removed before that.
    void ask(std::vector<Draft> drafts, std::filesystem::path dataDir,
             std::function<void(std::vector<DraftKind>)> answered);
    /// The draft asked about now, if the window is asking.
    const Draft* asking() const;

    // The two answers (public for tests that press them without the screen's dispatch).
    void onClickDraftYes() override;
    void onClickDraftNo() override;

protected:
    core::Window flag() const override { return core::Window::Draft; }
    /// The back key answers nothing: either answer is the child's choice, and one of them
    /// throws work away.
    void onBackKey() override {}
    void onWindowHidden() override;

private:
    /// Shows the draft asked about now.
    void showDraft();
    void answer(bool keep);

    views::DraftQuestionView m_view;
    std::vector<Draft> m_drafts;
    std::size_t m_next = 0;
    std::filesystem::path m_dataDir;
    std::vector<DraftKind> m_kept;
    std::function<void(std::vector<DraftKind>)> m_answered;
    int m_pictureSerial = 0;
};

} // namespace bb::drafts
