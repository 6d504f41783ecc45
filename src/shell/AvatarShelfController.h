#pragma once
// A plain shelf of the saved avatars, standing in for the scene editor's avatar strip until the
// strip is on the screen: each avatar a card that opens it in the avatar editor, beside a
// button for a new avatar. Its pictures come through the engine's picture pipeline.
#include "engine/Controller.h"

#include <vector>

namespace bb::engine {
class Image;
}

namespace bb {

class AvatarShelfController : public engine::Controller {
public:
    /// A new avatar: the editor will save it after the last saved one.
    void OnClickAvatar();
    /// Saved avatar `index` in the avatar editor.
    void OnClickEditAvatar(int index);
    /// Avatars listed on the shelf; card i shows file number avatarNumber(i), normally i.
    int avatarCount() const { return m_avatarCount; }
    int avatarNumber(int index) const { return m_avatarNumbers[static_cast<std::size_t>(index)]; }

    void bind() override;
    void start() override;
    void update() override;

private:
    void Leave();
    void FillAvatarShelf(engine::Node& shelf);
    /// Sets aside the avatars whose record the picture workers found unreadable, and lists again.
    void SetAsideUnreadable();
    int m_avatarCount = 0;
    engine::Node* m_shelf = nullptr;
    engine::Node* m_shelfContent = nullptr;
    std::vector<engine::Image*> m_faces; // the cards' pictures, in card order
    std::vector<int> m_avatarNumbers;    // the file number of each card
    std::vector<bool> m_faceChecked;     // the card's failure has been dealt with
    int m_newAvatarNumber = 0;           // above every avatar file, so a new avatar takes no one's place
    bool m_leaving = false;
};

} // namespace bb
