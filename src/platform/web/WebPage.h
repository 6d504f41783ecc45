#pragma once
// The page around the app's window: what it fetches after the first frame, and what the app
// tells it.
namespace bb::platform::web {

/// Before the window's first frame: the rest of the asset tree is still to come, and the page
/// says so (platform/LateFiles.h) once it is in.
void expectLateFiles();
/// After the window's first frame: the page fetches what it left for later (the rest of the
/// asset tree, then the whole CJK font) and clears its loading text.
void tellFirstFrame();

} // namespace bb::platform::web
