#pragma once
// Where the app goes between its screens, and what one screen hands the next. A screen that
// leaves for another mode names its destination (`Singleton::goTo`); the loading screen then
// loads that destination's screen. What the next screen needs to know (which avatar to edit,
// which movie to open, where the avatar strip stood) travels in the hand-over, never in numbers
// whose meaning only the two ends agree on.

namespace bb::core {

/// The screens the loading screen leads to.
enum class Destination { Menu, Scene, Avatar, Studio };

/// What a screen leaves for the next one (and, within the studio, for its movie editor). It is
/// not saved: a new run starts with these values.
struct HandOver {
    /// The avatar file the avatar editor opens: a number that has no file makes a new avatar
    /// there; −1 opens none. The scene editor's avatar strip also keeps here the avatar a
    /// question (delete, edit) is about until it is answered.
    int avatar = -1;
    /// The movie file the studio's movie editor opens.
    int movie = 0;
    /// Where the scene editor's avatar strip stood (0 … 1 of its scroll), so that it stands there
    /// again when the child comes back from editing an avatar; 0 leaves it at its start.
    float stripScroll = 0;
    /// The scene editor left for the avatar editor or the studio and comes back to its scene and
    /// its undo history as they were; any other way into the editor starts a new scene. The main
    /// menu clears it.
    bool sceneKept = false;
    /// The start's question about drafts left behind was answered yes: the editor of that kind
    /// opens its draft (as unsaved work) instead of what it would open, once. The avatar draft
    /// goes with `avatar`, the number of the file it came from.
    bool sceneDraft = false;
    bool avatarDraft = false;
    /// The menu asked about drafts left behind in this run (it asks once, at the app's start).
    bool draftsAsked = false;
};

} // namespace bb::core
