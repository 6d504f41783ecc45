#include "shell/AvatarShelfController.h"

#include "base/Base64.h"
#include "base/Log.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordPictures.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"

#include <algorithm>

namespace bb {

namespace {
// Marks a card whose record does not decode (rather than one that merely has no picture).
const std::string kUnreadable = "unreadable record: ";
} // namespace

void AvatarShelfController::bind() {
    handle("OnClickAvatar", [this] { OnClickAvatar(); });
}

void AvatarShelfController::start() {
    if (engine::Node* shelf = findOptional("GO_AvatarShelf")) FillAvatarShelf(*shelf);
}

void AvatarShelfController::update() {
    if (!m_faces.empty()) SetAsideUnreadable();
}

void AvatarShelfController::FillAvatarShelf(engine::Node& shelf) {
    RecordFolder folder(engine().platform().device().dataDir(), "Avatar");
    // Only the numbering is put right here (it reads file names, not files). Each card's
    // picture is made on a picture worker when the card is first drawn: read the record, take
    // its Base64 text, decode the PNG. So opening the screen costs the same with 1000 avatars
    // as with 10, and only the cards on screen decode. A record found unreadable there is set
    // aside (kept in the broken folder, not deleted) and the shelf is numbered again without it
    // (see SetAsideUnreadable).
    m_faces.clear();
    m_faceChecked.clear();
    // A renumbering that fails part-way hides nothing: every record file is listed by its number.
    if (auto count = folder.renumber(); !count) log::error("avatar shelf: " + count.error().message);
    m_avatarNumbers = folder.numbers();
    m_avatarCount = static_cast<int>(m_avatarNumbers.size());
    m_newAvatarNumber = m_avatarNumbers.empty() ? 0 : m_avatarNumbers.back() + 1;

    engine::Node* contentNode = shelf.find("Content");
    engine::Node& content = contentNode ? *contentNode : shelf;
    m_shelf = &shelf;
    m_shelfContent = &content;
    const float cell = 190;
    content.setSize({std::max(shelf.size().x, 20 + cell * static_cast<float>(m_avatarCount)), content.size().y});
    for (int i = 0; i < m_avatarCount; ++i) {
        engine::Node& button = content.createChild("Btn_Avatar" + std::to_string(i));
        button.setAnchor({0, 0.5f});
        button.setPosition(Vec3{20 + cell * (static_cast<float>(i) + 0.5f), 0, 0});
        button.setSize({cell - 20, cell - 20});
        auto& card = button.add<engine::Image>("UI/Window");
        card.setMode(engine::ImageMode::Sliced);
        card.setBorder(60, 60, 60, 60);
        button.add<engine::Button>().onClick = [this, i] { OnClickEditAvatar(i); };
        const int number = m_avatarNumbers[static_cast<std::size_t>(i)];
        engine::Node& face = button.createChild("Img_Avatar");
        face.setSize({cell - 50, cell - 50});
        auto& picture = face.add<engine::Image>();
        picture.setRaycast(false);
        picture.setPreserveAspect(true);
        m_faces.push_back(&picture);
        m_faceChecked.push_back(false);
        // The key names this file as it is now, so a picture never stands for a changed file.
        std::error_code ec;
        auto stamp = std::filesystem::last_write_time(folder.fileOf(number), ec).time_since_epoch().count();
        picture.setPictureSource("avatar-shelf/" + std::to_string(number) + "/" + std::to_string(stamp),
                                 [folder, number]() -> Result<std::vector<std::uint8_t>> {
                                     auto bytes = folder.read(number);
                                     if (!bytes) return Error{kUnreadable + bytes.error().message};
                                     auto record = decodeAvatar(*bytes);
                                     if (!record) return Error{kUnreadable + record.error().message};
                                     if (!record->SAvatarImage) return Error{"the avatar has no picture"};
                                     // The size is checked on the header before the PNG is decoded.
                                     if (auto fits = pictures::check(*record); !fits)
                                         return Error{kUnreadable + fits.error().message};
                                     auto png = base64::decode(*record->SAvatarImage);
                                     if (!png) return Error{kUnreadable + png.error().message};
                                     return png;
                                 });
    }
}

void AvatarShelfController::SetAsideUnreadable() {
    RecordFolder folder(engine().platform().device().dataDir(), "Avatar");
    bool setAside = false;
    for (std::size_t i = 0; i < m_faces.size(); ++i) {
        if (m_faceChecked[i]) continue;
        const engine::PictureEntry* entry = m_faces[i]->pictureEntry();
        // A record that does not decode, or whose picture breaks its limits or does not decode
        // (the decoder's messages start with "PNG"), is unreadable; a missing picture is not.
        if (!entry || !(entry->error().starts_with(kUnreadable) || entry->error().starts_with("PNG"))) continue;
        m_faceChecked[i] = true;
        const int number = m_avatarNumbers[i];
        if (auto moved = folder.quarantine(number); moved) {
            log::warn("avatar shelf: avatar " + std::to_string(number) + " set aside: " + entry->error());
            setAside = true;
        } else {
            log::error("avatar shelf: avatar " + std::to_string(number) + " is unreadable (" + entry->error() +
                       ") and could not be set aside, so it stays: " + moved.error().message);
        }
    }
    if (!setAside) return;
    m_shelfContent->destroyChildren();
    FillAvatarShelf(*m_shelf);
}

void AvatarShelfController::OnClickAvatar() {
    if (m_avatarCount >= Singleton::instance->GetAvatarSaveMax()) {
        log::warn("avatar shelf: the shelf is full");
        return;
    }
    Singleton::instance->SetAvatarEdit(m_newAvatarNumber);
    Leave();
}

void AvatarShelfController::OnClickEditAvatar(int index) {
    if (index < 0 || index >= m_avatarCount) return;
    Singleton::instance->SetAvatarEdit(avatarNumber(index));
    Leave();
}

void AvatarShelfController::Leave() {
    if (m_leaving) return;
    if (auto* sounds = findController<SoundsController>("GO_Sounds")) sounds->PlayClick();
    m_leaving = true;
    Singleton::instance->SetLoadState(2);
    engine().screens().loadAsync("03.Loading", true);
}

} // namespace bb
