#pragma once
// The studio's tutorial: seven pages, each a picture, a bracketed title and up to two texts. The
// words are in the "tutorial.studio" texts of every language; they name the studio's controls
// by the words its message window uses ("video", "frame", "background file").
#include "assets/Pictures.h"
#include "tutorial/TutorialPage.h"

namespace bb::tutorial {

inline constexpr TutorialPage kStudioPages[7] = {
    {.picture = pic::tutorial::kC1,
     .extra = Extra::Hidden,
     .title = "tutorial.studio.page1.title",
     .text1 = "tutorial.studio.page1.text1",
     .text2 = "tutorial.studio.page1.text2"},
    {.picture = pic::tutorial::kC2,
     .extra = Extra::Shown,
     .title = "tutorial.studio.page2.title",
     .text1 = "tutorial.studio.page2.text1",
     .text2 = "tutorial.studio.page2.text2"},
    {.picture = pic::tutorial::kC3,
     .extra = Extra::Unchanged,
     .title = "tutorial.studio.page3.title",
     .text1 = "tutorial.studio.page3.text1",
     .text2 = "tutorial.studio.page3.text2"},
    {.picture = pic::tutorial::kC4,
     .extra = Extra::Shown,
     .title = "tutorial.studio.page4.title",
     .text1 = "tutorial.studio.page4.text1",
     .text2 = "tutorial.studio.page4.text2"},
    {.picture = pic::tutorial::kC5,
     .extra = Extra::Hidden,
     .title = "tutorial.studio.page5.title",
     .text1 = "tutorial.studio.page5.text1",
     .text2 = "tutorial.studio.page5.text2"},
    {.picture = pic::tutorial::kC6,
     .extra = Extra::Hidden,
     .title = "tutorial.studio.page6.title",
     .text1 = "tutorial.studio.page6.text1",
     .text2 = ""},
    {.picture = pic::tutorial::kC7,
     .extra = Extra::Shown,
     .title = "tutorial.studio.page7.title",
     .text1 = "tutorial.studio.page7.text1",
     .text2 = "tutorial.studio.page7.text2"},
};

} // namespace bb::tutorial
