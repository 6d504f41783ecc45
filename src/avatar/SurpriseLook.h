#pragma once
// A look dressed by chance from the catalogues, for the editor's surprise button. A child who
// taps it should get a figure they could have made themselves and would want to keep, so chance
// only chooses within what goes together:
//
// - every part a figure always wears is worn (eyebrows, eyes, face, both hairs, one pose), and
//   a mouth too, each an entry its grid offers;
// - no hood: a hood hides the hair, and the surprise is a face *and* hair;
// - at most two of the small extras (face adornment, earrings, glasses, hat), and sometimes a
//   hair extension, so a figure is never buried under everything at once;
// - every colour is a choice of the palette its tab shows; the eyes are one colour (no odd eye);
//   the hair tint is none or one of its palette's; the clothes keep the pattern colours their
//   pose was drawn with and take one main colour, which the hat takes too, so hat and clothes
//   match;
// - the parts' depths are a new avatar's, and the mirror stays as the child set it.
#include "avatar/AvatarAssembly.h"
#include "core/records/Records.h"

#include <functional>
#include <string>

namespace bb::avatar {

/// A whole number in [0, n) for n > 0: the app's seeded chance (`Device::randomInt`, seeded off-screen), or a
/// test's generator.
using Chance = std::function<int(int n)>;

/// A look drawn by chance from the figure's catalogues, as the record keeps it (no picture);
/// the figure's mirror is kept. An empty catalogue leaves its part as a new avatar has it.
ASaveData surpriseLook(const AvatarAssembly& figure, const Chance& chance);

/// How many colours a palette's grid offers: palettes of base and line colours hold two entries
/// a colour.
int paletteChoices(const AvatarAssembly& figure, Palette palette);

/// Whether a face code is a hood, which hides the hair.
bool isHood(const std::string& faceCode);

} // namespace bb::avatar
