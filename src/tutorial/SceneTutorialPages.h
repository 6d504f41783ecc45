#pragma once
// The scene editor's tutorial: ten pages, each a picture, a bracketed title and up to two
// texts. The words are the "tutorial.scene" texts of every language.
//
// The names of the two modes ("Decorate Avatar", "Decorate Background") read as the avatar
// tutorial and the message windows say them, so a child meets the same words everywhere.
#include "assets/Pictures.h"
#include "tutorial/TutorialPage.h"

namespace bb::tutorial {

/// The page whose second text says where captures are saved.
inline constexpr int kScenePageCaptures = 9;

inline constexpr TutorialPage kScenePages[10] = {
    {.picture = pic::tutorial::kB1,
     .extra = Extra::Unchanged,
     .title = "tutorial.scene.page1.title",
     .text1 = "tutorial.scene.page1.text1",
     .text2 = "tutorial.scene.page1.text2"},
    {.picture = pic::tutorial::kB2,
     .extra = Extra::Hidden,
     .title = "tutorial.scene.page2.title",
     .text1 = "tutorial.scene.page2.text1",
     .text2 = ""},
    {.picture = pic::tutorial::kB3,
     .extra = Extra::Hidden,
     .title = "tutorial.scene.page3.title",
     .text1 = "tutorial.scene.page3.text1",
     .text2 = ""},
    {.picture = pic::tutorial::kB4,
     .extra = Extra::Hidden,
     .title = "tutorial.scene.page4.title",
     .text1 = "tutorial.scene.page4.text1",
     .text2 = "tutorial.scene.page4.text2"},
    {.picture = pic::tutorial::kB5,
     .extra = Extra::Shown,
     .title = "tutorial.scene.page5.title",
     .text1 = "tutorial.scene.page5.text1",
     .text2 = "tutorial.scene.page5.text2"},
    {.picture = pic::tutorial::kB6,
     .extra = Extra::Unchanged,
     .title = "tutorial.scene.page6.title",
     .text1 = "tutorial.scene.page6.text1",
     .text2 = "tutorial.scene.page6.text2"},
    {.picture = pic::tutorial::kB7,
     .extra = Extra::Shown,
     .title = "tutorial.scene.page7.title",
     .text1 = "tutorial.scene.page7.text1",
     .text2 = "tutorial.scene.page7.text2"},
    {.picture = pic::tutorial::kB8,
     .extra = Extra::Unchanged,
     .title = "tutorial.scene.page8.title",
     .text1 = "tutorial.scene.page8.text1",
     .text2 = "tutorial.scene.page8.text2"},
    // The second text depends on the device: STutorialController::secondText.
    {.picture = pic::tutorial::kB9,
     .extra = Extra::Shown,
     .title = "tutorial.scene.page9.title",
     .text1 = "tutorial.scene.page9.text1",
     .text2 = "tutorial.scene.page9.text2.folders"},
    {.picture = pic::tutorial::kB10,
     .extra = Extra::Hidden,
     .title = "tutorial.scene.page10.title",
     .text1 = "tutorial.scene.page10.text1",
     .text2 = "tutorial.scene.page10.text2"},
};

/// Page 9's second text: the album on an Apple store build, the shared Pictures collection from
/// Android 10 (level 29) on, and the app's own two folders before that.
constexpr const char* captureText(int market, int androidSdk) {
    if (market == 2) return "tutorial.scene.page9.text2.album";
    if (androidSdk > 28) return "tutorial.scene.page9.text2.pictures";
    return "tutorial.scene.page9.text2.folders";
}

} // namespace bb::tutorial
