#pragma once
// Files that arrive after the app has started. The page in the browser preloads only what the
// intro, the menu and the loading screen need, and fetches the rest of the asset tree and the
// whole Chinese, Japanese and Korean font in the background once the first frame is up. On the
// desktop and in scripted runs everything is there from the start and nothing here changes.
namespace bb::platform::late {

/// True when the whole asset tree is in place; the screens after the loading screen need it.
bool assetsArrived();
/// Says that the rest of the asset tree is still on its way (before the first frame).
void expectAssets();
/// Says that the rest of the asset tree is now in place.
void assetsArrive();

/// Changes each time font files have been added where the text rasterizer looks for them, so it
/// looks again and opens the better files from then on.
unsigned fontGeneration();
/// Says that font files have been added.
void fontsArrive();

} // namespace bb::platform::late
