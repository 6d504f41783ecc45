/*
 * Passes changes of volume and language straight to the global object and runs the parents' page,
 * whose backup and restore sit behind a button that must be held. The per-frame update counts the
 * hold, copies a job's progress to the bar and starts a restore when a file arrives. Jobs work on
 * copied values and report back through a callback that updates the page. One busy flag covers
 * both kinds of job, so a second cannot start while one is under way.
 */
#include "windows/SettingController.h"

#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Dropdown.h"
#include "engine/Engine.h"
#include "engine/PointerHandler.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "base/Log.h"
#ifdef BB_HAVE_BACKUP
#include "core/records/Backup.h"
#endif

#include <ctime>

namespace bb::windows {

namespace {

// `words` with "{0}", "{1}", … replaced by the values in turn.
std::string withValues(std::string_view words, std::initializer_list<std::string> values) {
    // With the words "{0} of {1}" and the values 3 and 5 the result is "3 of 5". After each
    // replacement the search goes on behind the inserted value, so a value that contains its own
    // mark cannot keep the loop going forever.
    std::string out(words);
    int k = 0;
    for (const auto& v : values) {
        const std::string mark = "{" + std::to_string(k++) + "}";
        for (auto at = out.find(mark); at != std::string::npos; at = out.find(mark, at + v.size()))
            out.replace(at, mark.size(), v);
    }
    return out;
}

std::string words(std::string_view id) { return std::string(core::tr(id)); }

} // namespace

void SettingController::bind() {
    bindWindow();
    m_view = views::SettingView::bind(*this, *this);
    // The gate is held, not tapped: a press starts the count, letting go or sliding off stops it.
    auto& hold = m_view.Btn_ParentsHold->getOrAdd<engine::PointerHandler>();
    hold.down = [this](engine::PointerData&) { holdGate(true); };
    hold.up = [this](engine::PointerData&) { holdGate(false); };
    hold.exit = [this](engine::PointerData&) { holdGate(false); };
    // The list offers every language of the texts, each under its own name.
    std::vector<std::string> names;
    // Names are added in the order of the language numbers, so an option's index is the language
    // number that loadConfig() selects and onChangeLanguage() passes on.
    for (int language = 0; language < core::Texts::shared().languageCount(); ++language)
        names.emplace_back(core::tr("language.name", language));
    m_view.D_Language->setOptions(std::move(names));
}

void SettingController::update() {
    core::WindowController::update();
    // While the window is closed or the parents' page is hidden, the hold is not counted, the
    // progress bar is not moved and no dropped file is taken.
    if (!openFlag() || !m_view.GO_Parents->activeSelf()) return;
    if (m_holding && !m_view.GO_ParentsActions->activeSelf()) {
        m_held += engine().time().realDelta;
        // The bar shows the share of kGateSeconds: 1.5 seconds held gives 0.5. The cap matters in
        // the last frame, where the sum can pass 3 seconds.
        m_view.Sli_ParentsHold->setValue(std::min(1.0f, m_held / kGateSeconds));
        if (m_held >= kGateSeconds) openGate();
    }
    // The worker writes the shared atomic number and the slider is set from here, so the worker
    // never touches the view.
    if (m_busy && m_progress) m_view.Sli_ParentsProgress->setValue(static_cast<float>(m_progress->load()));
    // A backup dropped on the window (or picked in the chooser) is restored once the gate is open.
    const auto& dropped = engine().input().droppedFiles();
    // Of several files the last one is taken. The checks for the open gate and for a running job
    // are made here because startRestore() makes neither itself.
    if (!dropped.empty() && m_view.GO_ParentsActions->activeSelf() && !m_busy) startRestore(dropped.back(), 0);
}

bool SettingController::backKeyApplies() const {
    // A message window over the settings takes the back key first.
    return openFlag() && !global()->windowOpen(core::Window::Info);
}

// Each press undoes one layer, the front one first. From the parents' page with no list open, the
// first press returns to the settings and a second one closes the window.
void SettingController::onBackKey() {
    // An open language list lies in front of the window: the key closes the list, as a tap
    // beside it would, and the window stays.
    if (m_view.D_Language->isOpen()) {
        m_view.D_Language->close();
        return;
    }
    // On the parents' page the key goes back to the settings.
    if (m_view.GO_Parents->activeSelf()) {
        onClickParentsBack();
        return;
    }
    onClickClose();
}

void SettingController::onWindowShown() {
    // The caption names the list in the language the app speaks as the window opens.
    m_view.Txt_Label->setText(std::string(core::tr("windows.setting.language")));
    m_view.Txt_Parents->setText(words("windows.parents.open"));
    showParents(false);
    // The controls are filled from the stored settings at the first showing; later ones leave them
    // as the user last set them.
    if (!m_configLoaded) {
        m_configLoaded = true;
        loadConfig();
    }
}

void SettingController::loadConfig() {
    m_view.S_MusicVolume->setValue(global()->musicVolume());
    m_view.S_SoundVolume->setValue(global()->soundVolume());
    m_view.D_Language->setValueWithoutNotify(global()->language());
}

void SettingController::sliderMusicVolume(float value) { core::Singleton::instance->setMusicVolume(value); }

void SettingController::sliderSoundVolume(float value) { core::Singleton::instance->setSoundVolume(value); }

void SettingController::onChangeLanguage(int language) { core::Singleton::instance->setLanguage(language); }

// Both directions reset the page, so the gate has to be held again on each visit and a pending
// question about duplicates is dropped. The busy flag and the progress counter are left alone,
// because a running job still needs them.
void SettingController::showParents(bool shown) {
    m_view.GO_Parents->setActive(shown);
    m_view.GO_ParentsGate->setActive(true);
    m_view.GO_ParentsActions->setActive(false);
    m_view.GO_ParentsAsk->setActive(false);
    m_holding = false;
    m_held = 0;
    m_asking.clear();
    m_view.Sli_ParentsHold->setValue(0);
    m_view.Sli_ParentsProgress->setValue(0);
    m_view.Txt_ParentsInfo->setText("");
    if (!shown) return;
    m_view.Txt_ParentsTitle->setText(words("windows.parents.open"));
    m_view.Txt_ParentsHold->setText(words("windows.parents.hold"));
    m_view.Txt_Backup->setText(words("windows.parents.backupAll"));
    m_view.Txt_Restore->setText(words("windows.parents.restoreFrom"));
    m_view.Txt_RestoreCopies->setText(words("windows.parents.copies"));
    m_view.Txt_RestoreOnlyNew->setText(words("windows.parents.onlyNew"));
}

// Two seconds of holding followed by a release count for nothing; the next press needs the full
// three. Once the actions are showing, a late release or exit event leaves the bar as it is.
void SettingController::holdGate(bool held) {
    m_holding = held;
    if (held) return;
    // Letting go early starts the count over.
    m_held = 0;
    if (!m_view.GO_ParentsActions->activeSelf()) m_view.Sli_ParentsHold->setValue(0);
}

void SettingController::openGate() {
    // Ending the hold here means the count does not depend on a release event from the button,
    // which is hidden a few lines below.
    m_holding = false;
    if (sounds()) sounds()->playClick();
    m_view.GO_ParentsGate->setActive(false);
    m_view.GO_ParentsActions->setActive(true);
#ifndef BB_HAVE_BACKUP
    say(words("windows.parents.unavailable"));
#endif
}

void SettingController::say(const std::string& message) { m_view.Txt_ParentsInfo->setText(message); }

void SettingController::onClickParents() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    // Choices made so far are kept before anything else happens.
    global()->flushPrefs();
    showParents(true);
}

void SettingController::onClickParentsBack() {
    if (sounds()) sounds()->playClick();
    // A job under way goes on; its message waits for the next visit.
    showParents(false);
}

#ifdef BB_HAVE_BACKUP
void SettingController::onClickBackup() {
    if (m_busy) return;
    if (sounds()) sounds()->playClick();
    m_view.GO_ParentsAsk->setActive(false);
    auto& shelf = engine().platform().backupShelf();
    auto folder = shelf.folder();
    // Without a folder the method leaves before m_busy is set, so the buttons stay usable and the
    // user can try again.
    if (!folder) {
        say(withValues(core::tr("windows.parents.failed"), {folder.error().message}));
        return;
    }
    const auto dataDir = engine().platform().device().dataDir();
    const auto file = *folder / backup::fileName(std::time(nullptr));
    m_busy = true;
    // Every job gets its own counter. The worker shares ownership of it, so the number stays valid
    // for the worker even when m_progress moves on to another one.
    m_progress = std::make_shared<std::atomic<double>>(0.0);
    m_view.Sli_ParentsProgress->setValue(0);
    say(words("windows.parents.working"));
    auto progress = m_progress;
    engine().jobs().submit(
        m_jobs, [dataDir, file, progress] { return backup::write(dataDir, file, [progress](double p) { *progress = p; }); },
        [this, file](Result<backup::BackupReport> made) {
            // Cleared before the result is looked at, so that a failed backup does not block the
            // next attempt.
            m_busy = false;
            if (!made) {
                log::warn("the backup was not made: " + made.error().message);
                say(withValues(core::tr("windows.parents.failed"), {made.error().message}));
                return;
            }
            // update() stops copying progress once m_busy is false, so the full bar has to be set
            // here.
            m_view.Sli_ParentsProgress->setValue(1);
            auto where = engine().platform().backupShelf().deliver(file);
            // When deliver() gives no place to name, the message shows the path of the written
            // file instead.
            say(withValues(core::tr("windows.parents.saved"), {where ? *where : file.string()}));
        });
}

void SettingController::onClickRestore() {
    if (m_busy) return;
    if (sounds()) sounds()->playClick();
    m_view.GO_ParentsAsk->setActive(false);
    say(words("windows.parents.choose"));
    // No file is returned here. A picked file turns up among the dropped files, and update() then
    // starts the restore.
    engine().platform().backupShelf().choose();
}

// The file name is taken by value because the two answer buttons pass m_asking, which is cleared
// below; a reference would be empty before the job was submitted. The duplicates choice is a plain
// number so that the header does not need Backup.h, which is included only in builds with backup
// support.
void SettingController::startRestore(std::string file, int duplicates) {
    m_view.GO_ParentsAsk->setActive(false);
    m_asking.clear();
    const auto dataDir = engine().platform().device().dataDir();
    m_busy = true;
    m_progress = std::make_shared<std::atomic<double>>(0.0);
    m_view.Sli_ParentsProgress->setValue(0);
    say(words("windows.parents.working"));
    auto progress = m_progress;
    backup::RestoreOptions options;
    options.duplicates = static_cast<backup::Duplicates>(duplicates);
    engine().jobs().submit(
        m_jobs,
        [dataDir, file, options, progress] {
            return backup::restore(dataDir, file, options, [progress](double p) { *progress = p; });
        },
        [this, file](Result<backup::RestoreReport> done) {
            m_busy = false;
            m_view.Sli_ParentsProgress->setValue(1);
            if (!done) {
                say(words("windows.parents.refused"));
                return;
            }
            const auto& r = *done;
            for (const auto& line : r.describe()) log::info("restore: " + line);
            using Outcome = backup::RestoreReport::Outcome;
            if (r.outcome == Outcome::Refused) {
                say(words("windows.parents.refused"));
                return;
            }
            // Nothing is decided yet: the file is remembered and the question shown. Either answer
            // runs startRestore() again on the same file, this time with Copy or Skip.
            if (r.outcome == Outcome::AlreadyHere) {
                m_asking = file;
                m_view.GO_ParentsAsk->setActive(true);
                say(words("windows.parents.again"));
                return;
            }
            std::string message = withValues(core::tr("windows.parents.restored"),
                                             {std::to_string(r.restored.avatars), std::to_string(r.restored.scenes),
                                              std::to_string(r.restored.movies)});
            // One damaged record and two that did not fit give 3, reported on a second line; with
            // none missed that line is left out.
            const std::size_t missed = r.damaged.size() + r.didNotFit.size();
            if (missed > 0) message += "\n" + withValues(core::tr("windows.parents.notRestored"), {std::to_string(missed)});
            say(message);
        });
}

void SettingController::onClickRestoreCopies() {
    // m_asking is filled only while the question stands, so an answer without a question does
    // nothing.
    if (m_busy || m_asking.empty()) return;
    if (sounds()) sounds()->playClick();
    startRestore(m_asking, static_cast<int>(backup::Duplicates::Copy));
}

void SettingController::onClickRestoreOnlyNew() {
    if (m_busy || m_asking.empty()) return;
    if (sounds()) sounds()->playClick();
    startRestore(m_asking, static_cast<int>(backup::Duplicates::Skip));
}
#else
// A build without the archive library (the web page for now) says so on the page.
void SettingController::onClickBackup() { say(words("windows.parents.unavailable")); }
void SettingController::onClickRestore() { say(words("windows.parents.unavailable")); }
// update() calls this in every build, so it needs a body here too.
void SettingController::startRestore(std::string, int) { say(words("windows.parents.unavailable")); }
// No restore runs in this build, so there is no question to answer.
void SettingController::onClickRestoreCopies() {}
void SettingController::onClickRestoreOnlyNew() {}
#endif

void SettingController::onClickClose() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    // Changes made with the sliders and the list are flushed before the window goes. The back key
    // ends here as well, so both ways out keep them.
    global()->flushPrefs();
    closeWindow();
}

} // namespace bb::windows
