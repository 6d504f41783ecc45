#pragma once
// The avatar editor's tutorial: seven pages, each a picture, a bracketed title and up to two
// texts. The words are in the "tutorial" texts of every language.
//
// The names of the scene-making mode ("Decorate Background") and of the figure ("Avatar") read
// the same in every text of a language, and the same as in the editor's message window (the
// "avatar.info" texts), so the tutorial teaches the words the screens use.
#include "assets/Pictures.h"
#include "tutorial/TutorialPage.h"

namespace bb::tutorial {

inline constexpr TutorialPage kAvatarPages[7] = {
    {.picture = pic::tutorial::kA1,
     .extra = Extra::Unchanged,
     .title = "tutorial.avatar.page1.title",
     .text1 = "tutorial.avatar.page1.text1",
     .text2 = "tutorial.avatar.page1.text2"},
    {.picture = pic::tutorial::kA2,
     .extra = Extra::Hidden,
     .title = "tutorial.avatar.page2.title",
     .text1 = "tutorial.avatar.page2.text1",
     .text2 = ""},
    {.picture = pic::tutorial::kA3,
     .extra = Extra::Shown,
     .title = "tutorial.avatar.page3.title",
     .text1 = "tutorial.avatar.page3.text1",
     .text2 = "tutorial.avatar.page3.text2"},
    {.picture = pic::tutorial::kA4,
     .extra = Extra::Unchanged,
     .title = "tutorial.avatar.page4.title",
     .text1 = "tutorial.avatar.page4.text1",
     .text2 = "tutorial.avatar.page4.text2"},
    {.picture = pic::tutorial::kA5,
     .extra = Extra::Shown,
     .title = "tutorial.avatar.page5.title",
     .text1 = "tutorial.avatar.page5.text1",
     .text2 = "tutorial.avatar.page5.text2"},
    {.picture = pic::tutorial::kA6,
     .extra = Extra::Hidden,
     .title = "tutorial.avatar.page6.title",
     .text1 = "tutorial.avatar.page6.text1",
     .text2 = ""},
    {.picture = pic::tutorial::kA7,
     .extra = Extra::Shown,
     .title = "tutorial.avatar.page7.title",
     .text1 = "tutorial.avatar.page7.text1",
     .text2 = "tutorial.avatar.page7.text2"},
};

} // namespace bb::tutorial
