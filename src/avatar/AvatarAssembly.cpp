/*
 * Dresses a layered figure: each part is a node with an image, and a catalogue entry's code
 * decides which picture files its layers show, where they sit and, for poses and hats, their
 * starting colours and drawing order. build() must run before parts are worn or coloured. Wearing
 * by index or by code ends in wearEntry(), which sets the part's base layer first and then the
 * layers that depend on it. No separate list of worn codes exists: they are read back from the
 * base layers' picture names, which is how writeTo() fills a record that loadFrom() can later wear
 * again.
 */
#include "avatar/AvatarAssembly.h"

#include "engine/AssetStore.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "platform/Renderer.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <stdexcept>

namespace bb::avatar {

namespace {

using engine::Image;
using engine::Node;

const std::string kFolder = "Images/Avatar/";

// Works from the catalogue's letter rather than the category itself, so categories that share a
// catalogue share a folder.
std::string folderOf(Category category) { return kFolder + categoryLetter(catalogueOf(category)) + "/"; }

// Characters [from, from + n) of a code; shorter codes give what there is.
std::string part(const std::string& s, std::size_t from, std::size_t n) {
    // substr throws when the start lies past the end, hence the test; a count that runs past the
    // end is simply cut short.
    return from < s.size() ? s.substr(from, n) : std::string();
}

// The whole text as a decimal number, or 0 (codes with odd colour digits fall back to colour 0).
int number(const std::string& s) {
    int v = 0;
    // Leading zeros are fine, so "012" gives 12, while "01x" stops before the end of the text and
    // gives 0.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return (ec == std::errc() && end == s.data() + s.size() && !s.empty()) ? v : 0;
}

// The '\0' for a position past the end matches none of the letters the callers test, so a short
// code takes their default branch instead of reading out of bounds.
char at(const std::string& s, std::size_t i) { return i < s.size() ? s[i] : '\0'; }

Image& imageOf(Node& n) { return n.getOrAdd<Image>(); }

} // namespace

AvatarAssembly::AvatarAssembly(engine::AssetStore& assets, std::vector<AvatarData> catalogues)
    : m_assets(assets), m_catalogues(std::move(catalogues)) {
    // entries() indexes this list by catalogue number without a check of its own. Padding it here
    // turns a missing catalogue into an empty one, from which nothing can be worn and no colour
    // read.
    m_catalogues.resize(kCategoryCount);
}

// Creates one layer and registers it by name and by drawing order. Names must differ, since a
// repeated one would replace the earlier layer in the lookup. The order is only recorded here;
// sortLayers() moves the nodes.
Node& AvatarAssembly::make(Node& parent, const std::string& name, int order) {
    Node& n = parent.createChild(name);
    Image& img = n.add<Image>();
    img.setRaycast(false); // the figure never takes taps; the editor's buttons do
    n.setSize({0, 0});     // an empty rectangle draws nothing until a picture is given
    m_layers[name] = &n;
    m_orders[&n] = order;
    return n;
}

// Hair, hat and mouth details are children of their base, so they move and hide with it. The eye
// and pose layers are all children of the root, which lets them be ordered one by one but means
// that their positions must be copied by hand. A second call throws before it touches the existing
// layers.
void AvatarAssembly::build(Node& root) {
    if (m_root) throw std::logic_error("the avatar layers are already built");
    m_root = &root;
    // Starting drawing orders: the layers the code never re-orders keep these for good.
    m_hairBackBase = &make(root, "GO_HairBackBase", 5);
    // sortLayers() compares only the root's direct children, so the number of a nested layer such
    // as this one does not affect the sort; nested layers keep the order they are made in.
    m_hairBackT = &make(*m_hairBackBase, "GO_HairBackT", 6);
    m_hairBackLine = &make(*m_hairBackBase, "GO_HairBackLine", 7);
    m_hairBackAcc = &make(*m_hairBackBase, "GO_HairBackAcc", 8);
    m_face = &make(root, "GO_Face", 15);
    m_faceAdornment = &make(root, "GO_FaceAdorment", 16);
    m_mouthBase = &make(root, "GO_MouthBase", 17);
    m_mouthLine = &make(*m_mouthBase, "GO_MouthLine", 18);
    m_eyebrow = &make(root, "GO_Eyebrow", 19);
    m_eyeLBase = &make(root, "GO_EyeLBase", 20);
    // Shares order 20 with the left eye's base; the stable sort keeps left before right.
    m_eyeRBase = &make(root, "GO_EyeRBase", 20);
    m_eyeLT = &make(root, "GO_EyeLT", 21);
    m_eyeRT = &make(root, "GO_EyeRT", 21);
    m_eyeLine = &make(root, "GO_EyeLine", 22);
    m_poseSkin = &make(root, "GO_PoseSkin", 9);
    m_poseBase = &make(root, "GO_PoseBase", 10);
    m_poseS = &make(root, "GO_PoseS", 11);
    m_poseT = &make(root, "GO_PoseT", 12);
    m_poseLine = &make(root, "GO_PoseLine", 13);
    m_poseAcc = &make(root, "GO_PoseAcc", 14);
    m_earring = &make(root, "GO_Earring", 29);
    m_glass = &make(root, "GO_Glass", 30);
    m_hairAddBase = &make(root, "GO_HairAddBase", 39);
    m_hairAddT = &make(*m_hairAddBase, "GO_HairAddT", 40);
    m_hairAddLine = &make(*m_hairAddBase, "GO_HairAddLine", 41);
    m_hairAddAcc = &make(*m_hairAddBase, "GO_HairAddAcc", 42);
    m_hairFrontBase = &make(root, "GO_HairFrontBase", 35);
    m_hairFrontT = &make(*m_hairFrontBase, "GO_HairFrontT", 36);
    m_hairFrontLine = &make(*m_hairFrontBase, "GO_HairFrontLine", 37);
    m_hairFrontAcc = &make(*m_hairFrontBase, "GO_HairFrontAcc", 38);
    m_hatBase = &make(root, "GO_HatBase", 2);
    m_hatLine = &make(*m_hatBase, "GO_HatLine", 3);
    m_hatAcc = &make(*m_hatBase, "GO_HatAcc", 4);
    // Layers are not made in drawing order: the hat base comes last with order 2, and the pose
    // layers (9 to 14) follow the eye line (22). This sort puts them in place.
    sortLayers();
    // Must list the sets in the order I, J, K, because poseDigits() finds a set's file names by
    // its distance from PoseI. The names are read once here and reused for every pose lookup.
    const Category poses[] = {Category::PoseI, Category::PoseJ, Category::PoseK};
    for (std::size_t i = 0; i < m_poseNames.size(); ++i)
        m_poseNames[i] = m_assets.listPictures(kFolder + categoryLetter(catalogueOf(poses[i])));
}

// Goes through wear(), so the hood rule applies. The hair may be hidden at first if a hood is
// still on, but the face comes after it and decides the hair's visibility anew from its own code.
void AvatarAssembly::wearFirstEntries() {
    // Pose set I first: it sets the pose colours from its code, as a reset does.
    for (Category c : {Category::PoseI, Category::HairExtension, Category::BackHair, Category::FrontHair, Category::Face,
                       Category::Mouth, Category::Eyes, Category::Eyebrows})
        wear(c, 0);
}

// Adornment, glasses, hat and earrings start inactive, which writeTo() records as not worn.
// Colours and depths are applied last, so that the stored indices reach the layers just dressed.
void AvatarAssembly::wearStartingParts() {
    wearFirstEntries();
    for (Node* n : {m_faceAdornment, m_glass, m_hatBase, m_earring}) n->setActive(false);
    applyColours();
    applyDepths();
}

Node& AvatarAssembly::root() const {
    if (!m_root) throw std::logic_error("the avatar layers are not built");
    return *m_root;
}

// Gives the layer whose picture name is the full worn code. For the eyes that is the line layer,
// not one of the two eye bases. The three pose sets share one base, so wearing a pose from one set
// replaces a pose from another.
Node& AvatarAssembly::baseLayer(Category category) const {
    Node* n = nullptr;
    switch (category) {
    case Category::Eyebrows: n = m_eyebrow; break;
    case Category::Eyes: n = m_eyeLine; break;
    case Category::Mouth: n = m_mouthBase; break;
    case Category::Face: n = m_face; break;
    case Category::FaceAdornment: n = m_faceAdornment; break;
    case Category::FrontHair: n = m_hairFrontBase; break;
    case Category::BackHair: n = m_hairBackBase; break;
    case Category::HairExtension: n = m_hairAddBase; break;
    case Category::PoseI:
    case Category::PoseJ:
    case Category::PoseK: n = m_poseBase; break;
    case Category::Earrings: n = m_earring; break;
    case Category::Hat: n = m_hatBase; break;
    case Category::Glasses: n = m_glass; break;
    }
    if (!n) throw std::logic_error("the avatar layers are not built");
    return *n;
}

// The reference points into the stored catalogues, so nothing is copied. Palettes are read from
// the same array through the overload below.
const std::vector<Contents>& AvatarAssembly::entries(Category category) const {
    return m_catalogues[static_cast<std::size_t>(catalogueOf(category))].Llist;
}

const std::vector<Contents>& AvatarAssembly::entries(Palette palette) const {
    return m_catalogues[static_cast<std::size_t>(catalogueOf(palette))].Llist;
}

// Takes what follows the last slash, so a path ending in "/ABCD" gives "ABCD". It works for hidden
// layers and missing pictures too, as the name stays on the image.
std::string AvatarAssembly::codeOf(const Node& layer) {
    const Image* img = layer.get<Image>();
    if (!img) return {};
    const std::string& p = img->picture();
    auto slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

Node* AvatarAssembly::layer(const std::string& name) const {
    auto it = m_layers.find(name);
    return it == m_layers.end() ? nullptr : it->second;
}

// A child of the root that make() did not create counts as order 0 and so sorts ahead of every
// layer built here, the lowest of which has order 2.
int AvatarAssembly::drawingOrder(const Node& layer) const {
    auto it = m_orders.find(&layer);
    return it == m_orders.end() ? 0 : it->second;
}

// Gives the layer a picture and the rectangle that fits it, one unit per pixel. Position, colour
// and visibility are left alone.
void AvatarAssembly::setPicture(Node& layer, const std::string& path) {
    Image& img = imageOf(layer);
    // The picture's name is kept even when it is missing, because the worn code is read back
    // from it; an empty rectangle then keeps the layer from drawing a placeholder.
    img.setPicture(path);
    Vec2 size{0, 0};
    if (m_assets.pictureExists(path)) {
        // The size comes from the texture when there is one, and otherwise from decoding the
        // picture, so layers get their proper size even where no texture is available. If both
        // fail, the size stays 0 by 0.
        if (auto tex = m_assets.texture(path)) {
            size = {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
        } else if (auto pic = m_assets.decodePicture(path)) {
            size = {static_cast<float>(pic->width), static_cast<float>(pic->height)};
        }
    }
    layer.setSize(size);
}

// For layers that many parts lack: a missing file hides the layer instead of leaving it active and
// empty. The hidden layer keeps its previous picture name, so its code must not be read as
// something worn.
void AvatarAssembly::setOptionalPicture(Node& layer, const std::string& path) {
    if (m_assets.pictureExists(path)) {
        setPicture(layer, path);
        layer.setActive(true);
    } else {
        layer.setActive(false);
    }
}

void AvatarAssembly::tint(Node& layer, Color c) { imageOf(layer).setColor(c); }

// Puts the colour in m_lastColour and returns true. An entry out of range or a code that does not
// parse returns false and leaves m_lastColour alone; callers then skip the tint, so the layer
// keeps its colour.
bool AvatarAssembly::paletteColour(Palette palette, int entry) {
    const auto& list = entries(palette);
    if (entry < 0 || entry >= static_cast<int>(list.size())) return false;
    Color c;
    if (!parseHtmlColor(list[static_cast<std::size_t>(entry)].sCode.c_str(), c)) return false;
    m_lastColour = c;
    return true;
}

// Only notes the number. Callers set all the orders they need and then call sortLayers() once.
void AvatarAssembly::setOrder(Node& layer, int order) {
    m_orders[&layer] = order;
}

void AvatarAssembly::sortLayers() {
    if (!m_root) return;
    std::vector<Node*> kids;
    // The children are gathered before any of them moves, because setSiblingIndex() changes the
    // indices being read.
    for (std::size_t i = 0; i < m_root->childCount(); ++i) kids.push_back(&m_root->child(i));
    // Stable, so layers of equal order keep the order they were made in.
    std::stable_sort(kids.begin(), kids.end(), [&](Node* a, Node* b) { return drawingOrder(*a) < drawingOrder(*b); });
    // Places are filled from the lowest up, so each move leaves the ones already settled where
    // they are.
    for (std::size_t i = 0; i < kids.size(); ++i) kids[i]->setSiblingIndex(i);
}

// The fifth character of the worn face's code marks a hood. Asking the layer itself means there is
// no separate flag to keep in step.
bool AvatarAssembly::faceHidesHair() const { return at(codeOf(*m_face), 4) == 'D'; }

// The path for a choice made by index: the hood rule is on, so a face shows or hides the hair at
// once.
void AvatarAssembly::wear(Category category, int entry) { wearEntry(baseLayer(category), category, entry, true); }

// An unknown code gives 0, the same as a match on the first entry, so callers cannot tell the two
// apart. If a code is listed twice, the first one counts.
int AvatarAssembly::entryOf(Category category, const std::string& code) const {
    const auto& list = entries(category);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].sCode == code) return static_cast<int>(i);
    return 0;
}

// The path for codes from a record. A code the catalogue does not know puts on the first entry.
// The hood rule is off, so the caller has to hide the hair itself, as loadFrom() does.
void AvatarAssembly::wearCode(Category category, const std::string& code) {
    wearEntry(baseLayer(category), category, entryOf(category, code), false);
}

// Puts on one catalogue entry. An index outside the list changes nothing and the old part stays
// on. The base gets its position and picture before the switch, because the eye and pose layers
// copy that position and faceHidesHair() reads the face's new picture name.
void AvatarAssembly::wearEntry(Node& base, Category c, int index, bool faceRule) {
    const auto& list = entries(c);
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    const Contents& e = list[static_cast<std::size_t>(index)];
    const std::string& s = e.sCode;
    const std::string folder = folderOf(c);
    // The detail pictures are named by the first four characters only, so entries that differ
    // later in the code share them: any eye code starting with ABCD uses ABCDLB, ABCDLT, ABCDRB
    // and ABCDRT.
    const std::string c4 = part(s, 0, 4);

    base.setPosition(Vec3{static_cast<float>(e.iXPosition), static_cast<float>(e.iYPosition), 0});
    setPicture(base, folder + s);
    base.setActive(true);

    switch (c) {
    case Category::Eyes:
        setPicture(*m_eyeLBase, folder + c4 + "LB");
        setPicture(*m_eyeLT, folder + c4 + "LT");
        setPicture(*m_eyeRBase, folder + c4 + "RB");
        setPicture(*m_eyeRT, folder + c4 + "RT");
        // The eye layers are the base's siblings, so they follow its place by hand.
        for (Node* n : {m_eyeLBase, m_eyeLT, m_eyeRBase, m_eyeRT}) n->setPosition(base.position());
        break;
    case Category::Mouth: setPicture(*m_mouthLine, folder + c4 + "L"); break;
    case Category::Face:
        if (faceRule) {
            // Hoods cover the hair; any other face shows it again.
            const bool hide = at(s, 4) == 'D';
            m_hairFrontBase->setActive(!hide);
            m_hairBackBase->setActive(!hide);
        }
        break;
    case Category::FrontHair:
    case Category::BackHair:
        // Undoes the activation above while a hood is on. The new hair's picture is set all the
        // same, so its code can be saved and it appears when the hood comes off.
        if (faceRule && faceHidesHair()) base.setActive(false);
        if (c == Category::FrontHair) dressHair(c, s, *m_hairFrontT, *m_hairFrontLine, *m_hairFrontAcc);
        else dressHair(c, s, *m_hairBackT, *m_hairBackLine, *m_hairBackAcc);
        break;
    case Category::HairExtension: dressHair(c, s, *m_hairAddT, *m_hairAddLine, *m_hairAddAcc); break;
    case Category::PoseI:
    case Category::PoseJ:
    case Category::PoseK: dressPose(c, s); break;
    case Category::Hat: dressHat(s); break;
    default: break;
    }
    // Runs for every category, since the opacity depends on the worn face alone and can be set
    // again without harm.
    coverUnderHood();
}

void AvatarAssembly::coverUnderHood() {
    // A hood covers the ears and the head: buns, pigtails and earrings would poke through it. They
    // stay worn (shown, so the record keeps their codes and taking the hood off brings them
    // back) and are only made invisible, in the editor and in the avatar's picture.
    const float opacity = faceHidesHair() ? 0.0f : 1.0f;
    // Opacity is used and not setActive(), because writeTo() records an inactive hair extension or
    // earring as none.
    for (Node* n : {m_hairAddBase, m_earring}) n->setOpacity(opacity);
}

// Expects wearEntry() to have set the base already. A missing tint or line picture leaves an empty
// layer, while a missing accessory hides its layer.
void AvatarAssembly::dressHair(Category hair, const std::string& code, Node& tintLayer, Node& line, Node& accessory) {
    const std::string p = folderOf(hair) + part(code, 0, 4);
    setPicture(tintLayer, p + "T");
    setPicture(line, p + "L");
    setOptionalPicture(accessory, p + "A");
}

// Finds which colour numbers a pose's S, T and line pictures carry, as the pose code does not hold
// them. A file name is read as five characters of key, three digits and a letter: for a code
// starting with ABCDE, the file ABCDE012S gives s = "012". If several files fit the same letter,
// the last one listed wins. A code shorter than five characters matches no file.
AvatarAssembly::PoseDigits AvatarAssembly::poseDigits(Category pose, const std::string& code) const {
    PoseDigits d;
    if (!isPose(pose)) return d;
    const std::vector<std::string>& names =
        m_poseNames[static_cast<std::size_t>(indexOf(pose) - indexOf(Category::PoseI))];
    const std::string key = part(code, 0, 5);
    for (const auto& name : names) {
        if (name.size() < 9 || name.compare(0, 5, key) != 0) continue;
        switch (name[8]) {
        case 'S': d.s = name.substr(5, 3); break;
        case 'T': d.t = name.substr(5, 3); break;
        case 'L': d.line = name.substr(5, 3); break;
        default: break;
        }
    }
    return d;
}

// Tells a pose's default S and T colour indices without wearing it; digits that are not a number
// count as 0.
std::pair<int, int> AvatarAssembly::poseColoursOf(Category pose, const std::string& code) const {
    const PoseDigits d = poseDigits(pose, code);
    return {number(d.s), number(d.t)};
}

// Dresses the layers around a pose base that wearEntry() has already placed, then resets the pose
// colours and moves the whole group in the drawing order.
void AvatarAssembly::dressPose(Category pose, const std::string& code) {
    const std::string key = part(code, 0, 5);
    const std::string p = folderOf(pose) + key;
    const PoseDigits digits = poseDigits(pose, code);
    const std::string &dS = digits.s, &dT = digits.t, &dL = digits.line;
    // The digits found in the file names go back into the path: key ABCDE with S digits 012 loads
    // ABCDE012S. Skin and accessory pictures have 000 in that place.
    setPicture(*m_poseS, p + dS + "S");
    setPicture(*m_poseT, p + dT + "T");
    setPicture(*m_poseLine, p + dL + "L");
    setPicture(*m_poseSkin, p + "000E");
    setOptionalPicture(*m_poseAcc, p + "000A");
    // The pose layers are the base's siblings, so they follow its place by hand.
    for (Node* n : {m_poseSkin, m_poseS, m_poseT, m_poseLine, m_poseAcc}) n->setPosition(m_poseBase->position());

    // Choosing a pose resets the pose colours to its own defaults.
    setColour(ColourSlot::Pose, number(part(code, 5, 3)));
    // The digits in the file name double as the palette index, so "012" selects colour 12.
    setColour(ColourSlot::PoseS, number(dS));
    setColour(ColourSlot::PoseT, number(dT));

    // The ninth character picks where the six pose layers go. D gives 9 to 14, between the back
    // hair (5) and the face (15); M gives 23 to 28, after the eye line (22) and before the
    // earrings' lower place (29); U gives 48 to 53, past a raised hat (46). Any other letter
    // leaves 0, and the orders of the previous pose stay.
    int first = 0;
    switch (at(code, 8)) {
    case 'D': first = 9; break;
    case 'M': first = 23; break;
    case 'U': first = 48; break;
    default: break;
    }
    if (first) {
        Node* group[] = {m_poseSkin, m_poseBase, m_poseS, m_poseT, m_poseLine, m_poseAcc};
        for (int i = 0; i < 6; ++i) setOrder(*group[i], first + i);
        sortLayers();
    }
    if (m_coloursChanged) m_coloursChanged();
}

// A hat code is read as four characters of name, three colour digits and a letter. ABCD005U takes
// the line picture ABCD005L and the accessory ABCD000A, sets hat colour 5 and raises the hat.
void AvatarAssembly::dressHat(const std::string& code) {
    const std::string m = folderOf(Category::Hat);
    setPicture(*m_hatLine, m + part(code, 0, 7) + "L");
    setOptionalPicture(*m_hatAcc, m + part(code, 0, 4) + "000A");
    setColour(ColourSlot::Hat, number(part(code, 4, 3)));
    // U puts the hat past glasses in front (45); anything else puts it before the back hair (5).
    // Both orders are written each time, so changing hats never keeps the old place.
    const int first = at(code, 7) == 'U' ? 46 : 2;
    setOrder(*m_hatBase, first);
    setOrder(*m_hatLine, first + 1);
    setOrder(*m_hatAcc, first + 2);
    sortLayers();
    if (m_coloursChanged) m_coloursChanged();
}

// An index outside its palette leaves the layers' colours as they were: the grids only pass
// indices in range, and a record from elsewhere must not reach past a palette's end.

namespace {
// Palettes of pairs hold a base and a line colour per index: entry 2 * index + which. Indices
// come from files, so one beyond any pair gives no entry (-1) rather than an overflowing product.
int pairEntry(int index, int which) {
    // Index 3 gives entries 6 and 7. The largest index let through is 1073741823, whose second
    // entry is 2147483647, exactly the greatest 32-bit int. paletteColour() refuses the -1.
    return index >= 0 && index <= (std::numeric_limits<int>::max() - 1) / 2 ? 2 * index + which : -1;
}
} // namespace

void AvatarAssembly::setColour(ColourSlot slot, int index) {
    // A new eye colour is both eyes' colour: the right eye stops being odd.
    if (slot == ColourSlot::Eye) setColourIndex(ColourSlot::EyeOdd, -1);
    // The index is stored even if the palette has no such entry; only the painting is skipped
    // then.
    setColourIndex(slot, index);
    applyColour(slot);
}

// Repaints from the stored indices in slot order. Eye paints both eyes and EyeOdd repaints the
// right one, so EyeOdd must keep a higher slot number than Eye or an odd eye would be lost.
void AvatarAssembly::applyColours() {
    for (int i = 0; i < kColourSlotCount; ++i) applyColour(static_cast<ColourSlot>(i));
}

void AvatarAssembly::resetColours() {
    m_colours = kNewColours;
    applyColours();
}

// Paints the layers of one slot from its stored index. In paired palettes the first colour goes to
// the base layers and the second to the lines or upper layers. Each half is looked up separately,
// so one bad entry does not stop the other.
void AvatarAssembly::applyColour(ColourSlot slot) {
    const int i = colourIndex(slot);
    const Palette palette = paletteOf(slot);
    switch (slot) {
    case ColourSlot::Skin:
        if (paletteColour(palette, pairEntry(i, 0))) {
            tint(*m_face, m_lastColour);
            tint(*m_poseSkin, m_lastColour);
        }
        if (paletteColour(palette, pairEntry(i, 1))) tint(*m_mouthLine, m_lastColour);
        break;
    case ColourSlot::Eye:
        if (paletteColour(palette, pairEntry(i, 0))) {
            tint(*m_eyeLBase, m_lastColour);
            tint(*m_eyeRBase, m_lastColour);
        }
        if (paletteColour(palette, pairEntry(i, 1))) {
            tint(*m_eyeLT, m_lastColour);
            tint(*m_eyeRT, m_lastColour);
        }
        break;
    case ColourSlot::EyeOdd: {
        // The right eye is coloured from the odd-eye palette even when it follows the eye index.
        const int odd = i == -1 ? colourIndex(ColourSlot::Eye) : i;
        // With eye index 4 and no odd eye, this reads entries 8 and 9 of the odd-eye palette.
        if (paletteColour(palette, pairEntry(odd, 0))) tint(*m_eyeRBase, m_lastColour);
        if (paletteColour(palette, pairEntry(odd, 1))) tint(*m_eyeRT, m_lastColour);
        break;
    }
    case ColourSlot::Hair:
        if (paletteColour(palette, pairEntry(i, 0)))
            for (Node* n : {m_hairFrontBase, m_hairBackBase, m_hairAddBase}) tint(*n, m_lastColour);
        if (paletteColour(palette, pairEntry(i, 1)))
            for (Node* n : {m_hairFrontLine, m_hairBackLine, m_hairAddLine}) tint(*n, m_lastColour);
        break;
    case ColourSlot::HairTint:
        if (i == -1) {
            // No tint: the tint layers stay in place but draw nothing.
            for (Node* n : {m_hairFrontT, m_hairBackT, m_hairAddT}) tint(*n, m_lastColour.withAlpha(0));
            m_lastColour.a = 1;
            break;
        }
        // This palette has one colour per index, so the index is used directly. Negative values
        // other than -1 fail the range check and leave the tint as it was.
        if (paletteColour(palette, i))
            for (Node* n : {m_hairFrontT, m_hairBackT, m_hairAddT}) tint(*n, m_lastColour);
        break;
    case ColourSlot::Pose:
        if (paletteColour(palette, pairEntry(i, 0))) tint(*m_poseBase, m_lastColour);
        if (paletteColour(palette, pairEntry(i, 1))) tint(*m_poseLine, m_lastColour);
        break;
    case ColourSlot::PoseS:
        // The S and T palettes also hold single colours, unlike the paired pose palette above.
        if (paletteColour(palette, i)) tint(*m_poseS, m_lastColour);
        break;
    case ColourSlot::PoseT:
        if (paletteColour(palette, i)) tint(*m_poseT, m_lastColour);
        break;
    case ColourSlot::Hat:
        if (paletteColour(palette, pairEntry(i, 0))) tint(*m_hatBase, m_lastColour);
        if (paletteColour(palette, pairEntry(i, 1))) tint(*m_hatLine, m_lastColour);
        break;
    }
}

void AvatarAssembly::setDepth(LayerSwitch part, Depth depth) {
    setDepthOnly(part, depth);
    applyDepths();
}

void AvatarAssembly::resetDepths() {
    m_depths = kNewDepths;
    applyDepths();
}

void AvatarAssembly::applyDepths() {
    // Anything other than InFront counts as behind, which covers odd numbers cast from a record.
    const auto inFront = [this](LayerSwitch part) { return depth(part) == Depth::InFront; };
    // 39 lies past the front hair (35); 31 lies between the glasses' lower place (30) and the
    // front hair.
    const int hairAdd = inFront(LayerSwitch::HairExtension) ? 39 : 31;
    setOrder(*m_hairAddBase, hairAdd);
    setOrder(*m_hairAddT, hairAdd + 1);
    setOrder(*m_hairAddLine, hairAdd + 2);
    setOrder(*m_hairAddAcc, hairAdd + 3);
    // The places in front, 43 to 45, follow the hair extension (39) but stay below a raised hat
    // (46) and a raised pose (48), so these switches never lift a part over those.
    setOrder(*m_eyebrow, inFront(LayerSwitch::Eyebrows) ? 43 : 19);
    setOrder(*m_earring, inFront(LayerSwitch::Earrings) ? 44 : 29);
    setOrder(*m_glass, inFront(LayerSwitch::Glasses) ? 45 : 30);
    sortLayers();
}

void AvatarAssembly::setMirror(bool mirrored) {
    m_mirrored = mirrored;
    // Flipping the root turns the whole figure at once, so the layers' own positions are never
    // mirrored. Before build() only the flag is kept.
    if (m_root) m_root->setScale({mirrored ? -1.0f : 1.0f, 1.0f});
}

// The record keeps each colour, depth and code under its own name.

void AvatarAssembly::writeTo(ASaveData& r) const {
    r.bMirror = m_mirrored;
    r.iColorSkinIndex = colourIndex(ColourSlot::Skin);
    r.iColorEyeIndex = colourIndex(ColourSlot::Eye);
    // Stored as it is, including -1, which means that the right eye follows the eye index.
    r.iColorEyeOddIndex = colourIndex(ColourSlot::EyeOdd);
    r.iColorHairIndex = colourIndex(ColourSlot::Hair);
    r.iColorHairTIndex = colourIndex(ColourSlot::HairTint);
    r.iColorPoseIndex = colourIndex(ColourSlot::Pose);
    r.iColorPoseSIndex = colourIndex(ColourSlot::PoseS);
    r.iColorPoseTIndex = colourIndex(ColourSlot::PoseT);
    r.iColorHatIndex = colourIndex(ColourSlot::Hat);
    // These six are always worn, even while hidden by a hood.
    r.sEyebrow = codeOf(*m_eyebrow);
    r.sEye = codeOf(*m_eyeLine);
    r.sFace = codeOf(*m_face);
    r.sHairFront = codeOf(*m_hairFrontBase);
    r.sHairBack = codeOf(*m_hairBackBase);
    r.sPose = codeOf(*m_poseBase);
    // An inactive layer is written as the none mark, which loadFrom() turns back into an inactive
    // layer.
    auto optional = [](const Node& n) { return n.activeSelf() ? codeOf(n) : std::string(ASaveData::kNone); };
    r.sMouth = optional(*m_mouthBase);
    r.sFaceAdorment = optional(*m_faceAdornment);
    r.sHairAdd = optional(*m_hairAddBase);
    r.sEarring = optional(*m_earring);
    r.sHat = optional(*m_hatBase);
    r.sGlass = optional(*m_glass);
    r.iLayerHairAdd = static_cast<int>(depth(LayerSwitch::HairExtension));
    r.iLayerEyebrow = static_cast<int>(depth(LayerSwitch::Eyebrows));
    r.iLayerEarring = static_cast<int>(depth(LayerSwitch::Earrings));
    r.iLayerGlass = static_cast<int>(depth(LayerSwitch::Glasses));
}

// Wears a record on layers that build() has made. Parts go on first, then the pose and hat
// colours, then the depths, because wearing a pose or hat overwrites its colour indices.
void AvatarAssembly::loadFrom(const ASaveData& r) {
    setMirror(r.bMirror);
    setColourIndex(ColourSlot::Skin, r.iColorSkinIndex);
    setColourIndex(ColourSlot::Eye, r.iColorEyeIndex);
    setColourIndex(ColourSlot::EyeOdd, r.iColorEyeOddIndex);
    setColourIndex(ColourSlot::Hair, r.iColorHairIndex);
    setColourIndex(ColourSlot::HairTint, r.iColorHairTIndex);

    // A missing string becomes an empty code, not the none mark, so the part falls back to its
    // catalogue's first entry unless an entry has an empty code.
    auto code = [](const OptString& s) { return s ? std::string(*s) : std::string(); };
    auto wearOptional = [&](Category category, const OptString& s) {
        if (code(s) == ASaveData::kNone) baseLayer(category).setActive(false);
        else wearCode(category, code(s));
    };
    wearCode(Category::Eyebrows, code(r.sEyebrow));
    wearCode(Category::Eyes, code(r.sEye));
    wearOptional(Category::Mouth, r.sMouth);
    wearCode(Category::Face, code(r.sFace));
    wearOptional(Category::FaceAdornment, r.sFaceAdorment);
    wearCode(Category::FrontHair, code(r.sHairFront));
    wearCode(Category::BackHair, code(r.sHairBack));
    // Has to follow both hair parts, since wearing each of them makes its base active again.
    if (faceHidesHair()) {
        m_hairFrontBase->setActive(false);
        m_hairBackBase->setActive(false);
    }
    wearOptional(Category::HairExtension, r.sHairAdd);
    const std::string pose = code(r.sPose);
    // The first letter of the code names the pose set. An unknown letter or an empty code leaves
    // the pose already on the figure.
    switch (at(pose, 0)) {
    case 'I': wearCode(Category::PoseI, pose); break;
    case 'J': wearCode(Category::PoseJ, pose); break;
    case 'K': wearCode(Category::PoseK, pose); break;
    default: break;
    }
    wearOptional(Category::Earrings, r.sEarring);
    wearOptional(Category::Hat, r.sHat);
    wearOptional(Category::Glasses, r.sGlass);

    // The record's pose and hat colours replace the defaults their codes just set.
    setColourIndex(ColourSlot::Pose, r.iColorPoseIndex);
    setColourIndex(ColourSlot::PoseS, r.iColorPoseSIndex);
    setColourIndex(ColourSlot::PoseT, r.iColorPoseTIndex);
    setColourIndex(ColourSlot::Hat, r.iColorHatIndex);
    // Skin, eye and hair indices were only stored above, so this is where they reach the layers.
    applyColours();

    // Stored without applying, so that the four switches cause one reordering instead of four.
    setDepthOnly(LayerSwitch::HairExtension, static_cast<Depth>(r.iLayerHairAdd));
    setDepthOnly(LayerSwitch::Eyebrows, static_cast<Depth>(r.iLayerEyebrow));
    setDepthOnly(LayerSwitch::Earrings, static_cast<Depth>(r.iLayerEarring));
    setDepthOnly(LayerSwitch::Glasses, static_cast<Depth>(r.iLayerGlass));
    applyDepths();
    coverUnderHood();
}

} // namespace bb::avatar
