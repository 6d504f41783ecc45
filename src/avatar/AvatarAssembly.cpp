/*
 * Builds a layered avatar figure under one root node, puts catalogue items on it, colours it from
 * palettes and turns it into a save record and back. Choosing a part and loading one both end in
 * wear, which sets the base layer's picture and hands hair, poses and hats to helpers that fill
 * their sub-layers. The worn state lives in the layers themselves: the picture's name is the item
 * code, and a removable part that is inactive counts as not worn. Drawing orders are kept in a map
 * and take effect when sortLayers rearranges the root's children. Call build before wearing,
 * colouring or saving, because those steps dereference the layers.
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

// The last seven catalogues hold colours instead of items. Their places are counted back from the
// end, so a change to the category count or to the order of these seven shifts the palettes that
// the colour methods read.
constexpr int kSkin = kCategoryCount - 7;  // O
constexpr int kEye = kCategoryCount - 6;   // P
constexpr int kEyeOdd = kCategoryCount - 5; // Q
constexpr int kHair = kCategoryCount - 4;  // R
constexpr int kHairT = kCategoryCount - 3; // S
constexpr int kPose = kCategoryCount - 2;  // T, also the hat's
constexpr int kPoseST = kCategoryCount - 1; // U

const std::string kFolder = "Images/Avatar/";

std::string folderOf(int category) { return kFolder + categoryLetter(category) + "/"; }

// Characters [from, from + n) of a code; shorter codes give what there is.
std::string part(const std::string& s, std::size_t from, std::size_t n) {
    // substr throws when the start lies beyond the end, hence the test; a length that runs past
    // the end is simply cut. A three-character code asked for characters 5 to 7 gives an empty
    // string.
    return from < s.size() ? s.substr(from, n) : std::string();
}

// The whole text as a decimal number, or 0 (codes with odd colour digits fall back to colour 0).
int number(const std::string& s) {
    int v = 0;
    // The whole text must be used up: "012" gives 12, while "12x", an empty text and a number too
    // large for int give 0. A minus sign is accepted, so the colour lookups have to refuse
    // negative indices themselves.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return (ec == std::errc() && end == s.data() + s.size() && !s.empty()) ? v : 0;
}

// The zero character matches none of the letters the callers test for, so a code that is too short
// takes their default branch.
char at(const std::string& s, std::size_t i) { return i < s.size() ? s[i] : '\0'; }

Image& imageOf(Node& n) { return n.getOrAdd<Image>(); }

} // namespace

CategoryInfo categoryInfo(int category) {
    CategoryInfo info;
    switch (category) {
    // The removable categories here and in the next case are the ones writeTo may record as kNone.
    // Keep the two in step, together with the wearOptional calls in loadFrom.
    case 2: case 4: case 12: info.removable = true; break;
    case 7: case 11: case 13: info.removable = true; info.hasLayerSwitch = true; break;
    // The categories with a layer switch, 0, 7, 11 and 13, are the four parts that AdjustLayer
    // moves between two drawing orders.
    case 0: info.hasLayerSwitch = true; break;
    default: break;
    }
    return info;
}

AvatarAssembly::AvatarAssembly(engine::AssetStore& assets, std::vector<AvatarData> catalogues)
    : AD_Data(std::move(catalogues)), m_assets(assets) {
    // Brings the list to its full length, so palettes can be indexed without a check on the
    // vector's size. A catalogue that was not supplied becomes an empty one, from which nothing
    // can be worn and no colour read.
    AD_Data.resize(kCategoryCount);
}

// Registers the new layer twice: by name for layer(), and by address for its drawing order. The
// order is merely noted here; build sorts once after all layers exist.
Node& AvatarAssembly::make(Node& parent, const std::string& name, int order) {
    Node& n = parent.createChild(name);
    Image& img = n.add<Image>();
    img.setRaycast(false); // the figure never takes taps; the editor's buttons do
    n.setSize({0, 0});     // an empty rectangle draws nothing until a picture is given
    m_layers[name] = &n;
    m_orders[&n] = order;
    return n;
}

void AvatarAssembly::build(Node& root) {
    if (GO_Avatar) throw std::logic_error("the avatar layers are already built");
    GO_Avatar = &root;
    // Starting drawing orders: the layers the code never re-orders keep these for good.
    GO_HairBackBase = &make(root, "GO_HairBackBase", 5);
    // Sub-layers made under a hair, mouth or hat base move, hide and sort along with it, because
    // sortLayers rearranges the root's direct children alone. Eye and pose layers are children of
    // the root instead, so wear and ApplyPose must place them.
    GO_HairBackT = &make(*GO_HairBackBase, "GO_HairBackT", 6);
    GO_HairBackLine = &make(*GO_HairBackBase, "GO_HairBackLine", 7);
    GO_HairBackAcc = &make(*GO_HairBackBase, "GO_HairBackAcc", 8);
    GO_Face = &make(root, "GO_Face", 15);
    GO_FaceAdorment = &make(root, "GO_FaceAdorment", 16);
    GO_MouthBase = &make(root, "GO_MouthBase", 17);
    GO_MouthLine = &make(*GO_MouthBase, "GO_MouthLine", 18);
    GO_Eyebrow = &make(root, "GO_Eyebrow", 19);
    GO_EyeLBase = &make(root, "GO_EyeLBase", 20);
    GO_EyeRBase = &make(root, "GO_EyeRBase", 20);
    GO_EyeLT = &make(root, "GO_EyeLT", 21);
    GO_EyeRT = &make(root, "GO_EyeRT", 21);
    GO_EyeLine = &make(root, "GO_EyeLine", 22);
    GO_PoseSkin = &make(root, "GO_PoseSkin", 9);
    GO_PoseBase = &make(root, "GO_PoseBase", 10);
    GO_PoseS = &make(root, "GO_PoseS", 11);
    GO_PoseT = &make(root, "GO_PoseT", 12);
    GO_PoseLine = &make(root, "GO_PoseLine", 13);
    GO_PoseAcc = &make(root, "GO_PoseAcc", 14);
    GO_Earring = &make(root, "GO_Earring", 29);
    GO_Glass = &make(root, "GO_Glass", 30);
    GO_HairAddBase = &make(root, "GO_HairAddBase", 39);
    GO_HairAddT = &make(*GO_HairAddBase, "GO_HairAddT", 40);
    GO_HairAddLine = &make(*GO_HairAddBase, "GO_HairAddLine", 41);
    GO_HairAddAcc = &make(*GO_HairAddBase, "GO_HairAddAcc", 42);
    GO_HairFrontBase = &make(root, "GO_HairFrontBase", 35);
    GO_HairFrontT = &make(*GO_HairFrontBase, "GO_HairFrontT", 36);
    GO_HairFrontLine = &make(*GO_HairFrontBase, "GO_HairFrontLine", 37);
    GO_HairFrontAcc = &make(*GO_HairFrontBase, "GO_HairFrontAcc", 38);
    GO_HatBase = &make(root, "GO_HatBase", 2);
    GO_HatLine = &make(*GO_HatBase, "GO_HatLine", 3);
    GO_HatAcc = &make(*GO_HatBase, "GO_HatAcc", 4);
    sortLayers();
    buildPoseNames();
}

void AvatarAssembly::buildPoseNames() {
    // A pose's S, T and L pictures carry their default colours in their file names, so ApplyPose
    // has to search these lists and cannot work the names out from the code alone.
    sPoseI = m_assets.listPictures("Images/Avatar/I");
    sPoseJ = m_assets.listPictures("Images/Avatar/J");
    sPoseK = m_assets.listPictures("Images/Avatar/K");
}

void AvatarAssembly::wearFirstEntries() {
    // Pose set I first: it sets the pose colours from its code, as a reset does.
    const int order[] = {8, 7, 6, 5, 3, 2, 1, 0};
    // The face (3) comes after both hair parts (6 and 5), so its hood rule has the last word on
    // whether the hair shows. ApplyClothes reads iCurrentCategory, which is therefore set before
    // each call and is left at 0 at the end.
    for (int c : order) {
        iCurrentCategory = c;
        ApplyClothes(baseLayer(c), 0);
    }
}

void AvatarAssembly::wearStartingParts() {
    wearFirstEntries();
    for (Node* n : {GO_FaceAdorment, GO_Glass, GO_HatBase, GO_Earring}) n->setActive(false);
    // The 1 keeps an odd right eye that is already set; 0 would drop it.
    LoadColors(1);
    AdjustLayer();
}

// The three pose sets, 8 to 10, share one base layer, so putting on a pose from one set replaces a
// pose from another. Throws for a category without a layer, and also before build has run.
Node& AvatarAssembly::baseLayer(int category) const {
    Node* n = nullptr;
    switch (category) {
    case 0: n = GO_Eyebrow; break;
    case 1: n = GO_EyeLine; break;
    case 2: n = GO_MouthBase; break;
    case 3: n = GO_Face; break;
    case 4: n = GO_FaceAdorment; break;
    case 5: n = GO_HairFrontBase; break;
    case 6: n = GO_HairBackBase; break;
    case 7: n = GO_HairAddBase; break;
    case 8: case 9: case 10: n = GO_PoseBase; break;
    case 11: n = GO_Earring; break;
    case 12: n = GO_HatBase; break;
    case 13: n = GO_Glass; break;
    default: break;
    }
    if (!n) throw std::out_of_range("avatar category " + std::to_string(category) + " has no layer (or not built)");
    return *n;
}

// Reads the worn code back from the picture's path: the text after the last slash, so
// "Images/Avatar/M/M002005U" gives "M002005U". This is why setPicture must keep the name even of a
// picture that does not exist.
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

// A node that is not one of the made layers counts as 0. The lowest order given to a layer is 2,
// so sortLayers puts any other child of the root ahead of them.
int AvatarAssembly::drawingOrder(const Node& layer) const {
    auto it = m_orders.find(&layer);
    return it == m_orders.end() ? 0 : it->second;
}

void AvatarAssembly::setPicture(Node& layer, const std::string& path) {
    Image& img = imageOf(layer);
    // The picture's name is kept even when it is missing, because the worn code is read back
    // from it; an empty rectangle then keeps the layer from drawing a placeholder.
    img.setPicture(path);
    // The layer takes the picture's own pixel size. Without a texture the picture is decoded just
    // to learn its size, and if both fail the size stays zero.
    Vec2 size{0, 0};
    if (m_assets.pictureExists(path)) {
        if (auto tex = m_assets.texture(path)) {
            size = {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
        } else if (auto pic = m_assets.decodePicture(path)) {
            size = {static_cast<float>(pic->width), static_cast<float>(pic->height)};
        }
    }
    layer.setSize(size);
}

// For pieces that not every item has. When the picture is missing, the layer keeps the previous
// item's picture but is switched off, so the next item that does have the piece must switch it on
// again.
void AvatarAssembly::setOptionalPicture(Node& layer, const std::string& path) {
    if (m_assets.pictureExists(path)) {
        setPicture(layer, path);
        layer.setActive(true);
    } else {
        layer.setActive(false);
    }
}

void AvatarAssembly::tint(Node& layer, Color c) { imageOf(layer).setColor(c); }

// Returns false for an index outside the palette or a colour that does not parse. C_Color changes
// only on success, which is why the text is parsed into a local first.
bool AvatarAssembly::paletteColor(int palette, int entry) {
    const auto& list = AD_Data[palette].Llist;
    if (entry < 0 || entry >= static_cast<int>(list.size())) return false;
    Color c;
    if (!parseHtmlColor(list[entry].sCode.c_str(), c)) return false;
    C_Color = c;
    return true;
}

// Notes the order without moving anything; sortLayers must follow. Callers can thus change several
// layers and sort once.
void AvatarAssembly::setOrder(Node& layer, int order) {
    m_orders[&layer] = order;
}

void AvatarAssembly::sortLayers() {
    if (!GO_Avatar) return;
    // The children are copied out first, because setSiblingIndex changes the very list being read.
    // Indices are then assigned from the front, so a later move does not disturb the places
    // already filled.
    std::vector<Node*> kids;
    for (std::size_t i = 0; i < GO_Avatar->childCount(); ++i) kids.push_back(&GO_Avatar->child(i));
    // Stable, so layers of equal order keep the order they were made in.
    std::stable_sort(kids.begin(), kids.end(), [&](Node* a, Node* b) { return drawingOrder(*a) < drawingOrder(*b); });
    for (std::size_t i = 0; i < kids.size(); ++i) kids[i]->setSiblingIndex(i);
}

// Looks at the fifth character of the worn face's code, taken from the face layer's picture, so
// the answer changes as soon as wear has set a new face.
bool AvatarAssembly::faceHidesHair() const { return at(codeOf(*GO_Face), 4) == 'D'; }

// The category comes from iCurrentCategory, not from the layer, so the caller must set it to match
// the layer it passes. The face rule is on: a hood hides the hair at once.
void AvatarAssembly::ApplyClothes(Node& GO_Category, int iClickedIndex) { wear(GO_Category, iCurrentCategory, iClickedIndex, true); }

// Leaves the face rule off, since a record's parts arrive one after another; loadFrom hides the
// hair itself once face and hair are both on.
void AvatarAssembly::LoadClothes(Node& GO_Category, int iCategory, int iIndex) { wear(GO_Category, iCategory, iIndex, false); }

// An unknown code or category gives 0, the same result as a match on the first entry, so callers
// cannot tell the two apart. If a code occurs twice, the first one counts.
int AvatarAssembly::entryOf(int iCategory, const std::string& sCode) const {
    if (iCategory < 0 || iCategory >= static_cast<int>(AD_Data.size())) return 0;
    const auto& list = AD_Data[iCategory].Llist;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].sCode == sCode) return static_cast<int>(i);
    return 0;
}

// Turns away the palette categories before the lookup. A code the catalogue no longer holds puts
// on its first entry; with an empty catalogue the layer stays as it was.
void AvatarAssembly::LoadData(Node& GO_Clothes, int iCategory, const std::string& sCode) {
    if (iCategory < 0 || iCategory >= kItemCategoryCount) return;
    LoadClothes(GO_Clothes, iCategory, entryOf(iCategory, sCode));
}

// The common path for choosing and loading. A category or index out of range changes nothing;
// otherwise the base layer gets position, picture and visibility first, because the steps below
// copy its position or may hide it again.
void AvatarAssembly::wear(Node& base, int c, int index, bool faceRule) {
    if (c < 0 || c >= kItemCategoryCount) return;
    const auto& list = AD_Data[c].Llist;
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    const Contents& e = list[index];
    const std::string& s = e.sCode;
    const std::string folder = folderOf(c);
    // Companion pictures share the first four characters of the code and add a suffix: "B002" with
    // "LB" names the left eye's base, "B002LB".
    const std::string c4 = part(s, 0, 4);

    base.setPosition(Vec3{static_cast<float>(e.iXPosition), static_cast<float>(e.iYPosition), 0});
    setPicture(base, folder + s);
    base.setActive(true);

    switch (c) {
    case 1:
        setPicture(*GO_EyeLBase, folder + c4 + "LB");
        setPicture(*GO_EyeLT, folder + c4 + "LT");
        setPicture(*GO_EyeRBase, folder + c4 + "RB");
        setPicture(*GO_EyeRT, folder + c4 + "RT");
        // The eye layers are the base's siblings, so they follow its place by hand.
        for (Node* n : {GO_EyeLBase, GO_EyeLT, GO_EyeRBase, GO_EyeRT}) n->setPosition(base.position());
        break;
    case 2: setPicture(*GO_MouthLine, folder + c4 + "L"); break;
    case 3:
        if (faceRule) {
            // Hoods cover the hair; any other face shows it again.
            const bool hide = at(s, 4) == 'D';
            // Front and back hair can be hidden with the active flag because writeTo records their
            // codes either way. A removable part hidden like this would be saved as not worn.
            GO_HairFrontBase->setActive(!hide);
            GO_HairBackBase->setActive(!hide);
        }
        break;
    case 5:
    case 6:
        // Hair chosen under a hood still gets its picture, so its code is saved and it appears
        // when another face is put on; here it is just hidden again.
        if (faceRule && faceHidesHair()) base.setActive(false);
        if (c == 5) ApplyPostHair(0, s, *GO_HairFrontT, *GO_HairFrontLine, *GO_HairFrontAcc);
        else ApplyPostHair(1, s, *GO_HairBackT, *GO_HairBackLine, *GO_HairBackAcc);
        break;
    case 7: ApplyPostHair(2, s, *GO_HairAddT, *GO_HairAddLine, *GO_HairAddAcc); break;
    case 8:
    case 9:
    case 10: ApplyPose(c - 8, s); break;
    case 12: ApplyHat(s); break;
    default: break;
    }
    coverUnderHood();
}

void AvatarAssembly::coverUnderHood() {
    // A hood covers the ears and the head: buns, pigtails and earrings would poke through it. They
    // stay worn (shown, so the record keeps their codes and taking the hood off brings them
    // back) and are only made invisible, in the editor and in the avatar's picture.
    const float opacity = faceHidesHair() ? 0.0f : 1.0f;
    for (Node* n : {GO_HairAddBase, GO_Earring}) n->setOpacity(opacity);
}

void AvatarAssembly::ApplyPostHair(int iFlag, const std::string& sCode, Node& GO_HairTwo, Node& GO_HairLine,
                                   Node& GO_HairAcc) {
    static const char* const kLetters[] = {"F", "G", "H"};
    if (iFlag < 0 || iFlag > 2) return;
    // iFlag picks the folder: 0 front, 1 back, 2 added hair. The sub-layers are children of the
    // hair base and need no position of their own.
    const std::string p = kFolder + kLetters[iFlag] + "/" + part(sCode, 0, 4);
    setPicture(GO_HairTwo, p + "T");
    setPicture(GO_HairLine, p + "L");
    setOptionalPicture(GO_HairAcc, p + "A");
}

// A pose code holds a five-character key, three colour digits and a letter for the drawing order.
// All pose layers are set together, so no piece of the previous pose is left behind.
void AvatarAssembly::ApplyPose(int iFlag, const std::string& sCode) {
    static const char kLetters[] = {'I', 'J', 'K'};
    if (iFlag < 0 || iFlag > 2) return;
    const std::vector<std::string>& names = iFlag == 0 ? sPoseI : iFlag == 1 ? sPoseJ : sPoseK;
    const std::string key = part(sCode, 0, 5);
    const std::string p = kFolder + kLetters[iFlag] + "/" + key;

    std::string dS, dT, dL;
    for (const auto& name : names) {
        // A name is the key, three colour digits and a layer letter. For the key "I0010",
        // "I0010012S" gives "012": the S picture to load and, further down, colour index 12. The
        // length test comes first because name[8] is read; if several names fit, the last one
        // counts.
        if (name.size() < 9 || name.compare(0, 5, key) != 0) continue;
        switch (name[8]) {
        case 'S': dS = name.substr(5, 3); break;
        case 'T': dT = name.substr(5, 3); break;
        case 'L': dL = name.substr(5, 3); break;
        default: break;
        }
    }
    setPicture(*GO_PoseS, p + dS + "S");
    setPicture(*GO_PoseT, p + dT + "T");
    setPicture(*GO_PoseLine, p + dL + "L");
    setPicture(*GO_PoseSkin, p + "000E");
    setOptionalPicture(*GO_PoseAcc, p + "000A");
    // The pose layers are the base's siblings, so they follow its place by hand.
    for (Node* n : {GO_PoseSkin, GO_PoseS, GO_PoseT, GO_PoseLine, GO_PoseAcc}) n->setPosition(GO_PoseBase->position());

    // Choosing a pose resets the pose colours to its own defaults.
    iColorPoseIndex = number(part(sCode, 5, 3));
    ApplyColorPose();
    iColorPoseSIndex = number(dS);
    ApplyColorPoseS();
    iColorPoseTIndex = number(dT);
    ApplyColorPoseT();

    int first = 0;
    // The letter moves the six pose layers as a block: D to 9-14, between back hair and face; M to
    // 23-28, above the eyes but below the earring; U to 48-53, above everything else. With any
    // other letter the order of the previous pose remains.
    switch (at(sCode, 8)) {
    case 'D': first = 9; break;
    case 'M': first = 23; break;
    case 'U': first = 48; break;
    default: break;
    }
    if (first) {
        Node* group[] = {GO_PoseSkin, GO_PoseBase, GO_PoseS, GO_PoseT, GO_PoseLine, GO_PoseAcc};
        for (int i = 0; i < 6; ++i) setOrder(*group[i], first + i);
        sortLayers();
    }
    if (onColorIndicesChanged) onColorIndicesChanged();
}

// In "M002005U" the first seven characters name the line picture "M002005L", the first four the
// optional "M002000A", digits 5 to 7 give colour 5, and the U puts the hat at 46, above the
// glasses' highest place of 45. Without a U it goes to 2, behind the back hair.
void AvatarAssembly::ApplyHat(const std::string& sCode) {
    const std::string m = kFolder + "M/";
    setPicture(*GO_HatLine, m + part(sCode, 0, 7) + "L");
    setOptionalPicture(*GO_HatAcc, m + part(sCode, 0, 4) + "000A");
    iColorHatIndex = number(part(sCode, 4, 3));
    ApplyColorHat();
    const int first = at(sCode, 7) == 'U' ? 46 : 2;
    setOrder(*GO_HatBase, first);
    setOrder(*GO_HatLine, first + 1);
    setOrder(*GO_HatAcc, first + 2);
    sortLayers();
    if (onColorIndicesChanged) onColorIndicesChanged();
}

// An index outside its palette leaves the layers' colours as they were: the grids only pass
// indices in range, and a record from elsewhere must not reach past a palette's end.

namespace {
// Palettes of pairs hold a base and a line colour per index: entry 2 * index + which. Indices
// come from files, so one beyond any pair gives no entry (-1) rather than an overflowing product.
int pairEntry(int index, int which) {
    // Index 3 gives entries 6 and 7. The largest index let through, 1073741823, gives at most
    // 2147483647, which still fits an int.
    return index >= 0 && index <= (std::numeric_limits<int>::max() - 1) / 2 ? 2 * index + which : -1;
}
} // namespace

// Even entries colour the face and the pose's skin, odd ones the mouth's line. The two are looked
// up separately, so one can apply when the other is missing.
void AvatarAssembly::ApplyColorSkin() {
    if (paletteColor(kSkin, pairEntry(iColorSkinIndex, 0))) {
        tint(*GO_Face, C_Color);
        tint(*GO_PoseSkin, C_Color);
    }
    if (paletteColor(kSkin, pairEntry(iColorSkinIndex, 1))) tint(*GO_MouthLine, C_Color);
}

// Paints both eyes alike, so ApplyColorEyeOdd must run afterwards to give the right eye its own
// colour. An iFlag of 0 first forgets the odd eye by setting its index to -1.
void AvatarAssembly::ApplyColorEye(int iFlag) {
    if (iFlag == 0) iColorEyeOddIndex = -1;
    if (paletteColor(kEye, pairEntry(iColorEyeIndex, 0))) {
        tint(*GO_EyeLBase, C_Color);
        tint(*GO_EyeRBase, C_Color);
    }
    if (paletteColor(kEye, pairEntry(iColorEyeIndex, 1))) {
        tint(*GO_EyeLT, C_Color);
        tint(*GO_EyeRT, C_Color);
    }
}

void AvatarAssembly::ApplyColorEyeOdd() {
    // The right eye is coloured from the odd-eye palette even when it follows the eye index.
    const int i = iColorEyeOddIndex == -1 ? iColorEyeIndex : iColorEyeOddIndex;
    if (paletteColor(kEyeOdd, pairEntry(i, 0))) tint(*GO_EyeRBase, C_Color);
    if (paletteColor(kEyeOdd, pairEntry(i, 1))) tint(*GO_EyeRT, C_Color);
}

void AvatarAssembly::ApplyColorHair() {
    if (paletteColor(kHair, pairEntry(iColorHairIndex, 0)))
        for (Node* n : {GO_HairFrontBase, GO_HairBackBase, GO_HairAddBase}) tint(*n, C_Color);
    if (paletteColor(kHair, pairEntry(iColorHairIndex, 1)))
        for (Node* n : {GO_HairFrontLine, GO_HairBackLine, GO_HairAddLine}) tint(*n, C_Color);
}

void AvatarAssembly::ApplyColorHairT() {
    if (iColorHairTIndex == -1) {
        // No tint: the tint layers stay in place but draw nothing.
        for (Node* n : {GO_HairFrontT, GO_HairBackT, GO_HairAddT}) tint(*n, C_Color.withAlpha(0));
        // C_Color is shared by all the colour methods, so it is left opaque here.
        C_Color.a = 1;
        return;
    }
    // This palette has one colour per index, not a pair, so the index is used directly; the same
    // goes for the pose's S and T colours.
    if (paletteColor(kHairT, iColorHairTIndex))
        for (Node* n : {GO_HairFrontT, GO_HairBackT, GO_HairAddT}) tint(*n, C_Color);
}

void AvatarAssembly::ApplyColorPose() {
    if (paletteColor(kPose, pairEntry(iColorPoseIndex, 0))) tint(*GO_PoseBase, C_Color);
    if (paletteColor(kPose, pairEntry(iColorPoseIndex, 1))) tint(*GO_PoseLine, C_Color);
}

void AvatarAssembly::ApplyColorPoseS() {
    if (paletteColor(kPoseST, iColorPoseSIndex)) tint(*GO_PoseS, C_Color);
}

void AvatarAssembly::ApplyColorPoseT() {
    if (paletteColor(kPoseST, iColorPoseTIndex)) tint(*GO_PoseT, C_Color);
}

void AvatarAssembly::ApplyColorHat() {
    if (paletteColor(kPose, pairEntry(iColorHatIndex, 0))) tint(*GO_HatBase, C_Color);
    if (paletteColor(kPose, pairEntry(iColorHatIndex, 1))) tint(*GO_HatLine, C_Color);
}

void AvatarAssembly::LoadColors(int iFlag) {
    ApplyColorSkin();
    // The eye colour goes before the odd eye, which repaints the right eye over it. iFlag matters
    // to this step alone.
    ApplyColorEye(iFlag);
    ApplyColorEyeOdd();
    ApplyColorHair();
    ApplyColorHairT();
    ApplyColorPose();
    ApplyColorPoseS();
    ApplyColorPoseT();
    ApplyColorHat();
}

void AvatarAssembly::AdjustLayer() {
    // A switch at 1 selects the front place; any other value selects the rear one. Added hair goes
    // to 39, above the front hair at 35, or to 31, below it and just above the glasses' lower
    // place of 30.
    const int hairAdd = iLayerHairAdd == 1 ? 39 : 31;
    setOrder(*GO_HairAddBase, hairAdd);
    setOrder(*GO_HairAddT, hairAdd + 1);
    setOrder(*GO_HairAddLine, hairAdd + 2);
    setOrder(*GO_HairAddAcc, hairAdd + 3);
    setOrder(*GO_Eyebrow, iLayerEyebrow == 1 ? 43 : 19);
    setOrder(*GO_Earring, iLayerEarring == 1 ? 44 : 29);
    setOrder(*GO_Glass, iLayerGlass == 1 ? 45 : 30);
    sortLayers();
}

void AvatarAssembly::setMirror(bool mirrored) {
    // Flipping the root's horizontal scale mirrors all the layers at once. Before build there is
    // no root, and just the flag is stored.
    bMirror = mirrored;
    if (GO_Avatar) GO_Avatar->setScale({mirrored ? -1.0f : 1.0f, 1.0f});
}

void AvatarAssembly::writeTo(ASaveData& r) const {
    r.bMirror = bMirror;
    r.iColorSkinIndex = iColorSkinIndex;
    r.iColorEyeIndex = iColorEyeIndex;
    r.iColorEyeOddIndex = iColorEyeOddIndex;
    r.iColorHairIndex = iColorHairIndex;
    r.iColorHairTIndex = iColorHairTIndex;
    r.iColorPoseIndex = iColorPoseIndex;
    r.iColorPoseSIndex = iColorPoseSIndex;
    r.iColorPoseTIndex = iColorPoseTIndex;
    r.iColorHatIndex = iColorHatIndex;
    // These six are always worn, even while hidden by a hood.
    r.sEyebrow = codeOf(*GO_Eyebrow);
    r.sEye = codeOf(*GO_EyeLine);
    r.sFace = codeOf(*GO_Face);
    r.sHairFront = codeOf(*GO_HairFrontBase);
    r.sHairBack = codeOf(*GO_HairBackBase);
    r.sPose = codeOf(*GO_PoseBase);
    // The active flag alone decides here. Added hair and earrings under a hood are transparent but
    // still active, so their codes are kept.
    auto optional = [](const Node& n) { return n.activeSelf() ? codeOf(n) : std::string(ASaveData::kNone); };
    r.sMouth = optional(*GO_MouthBase);
    r.sFaceAdorment = optional(*GO_FaceAdorment);
    r.sHairAdd = optional(*GO_HairAddBase);
    r.sEarring = optional(*GO_Earring);
    r.sHat = optional(*GO_HatBase);
    r.sGlass = optional(*GO_Glass);
    r.iLayerHairAdd = iLayerHairAdd;
    r.iLayerEyebrow = iLayerEyebrow;
    r.iLayerEarring = iLayerEarring;
    r.iLayerGlass = iLayerGlass;
}

// Parts go on before the pose and hat colours are read from the record, because ApplyPose and
// ApplyHat overwrite those indices. The skin, eye and hair indices can be set first, since wearing
// a part does not change them.
void AvatarAssembly::loadFrom(const ASaveData& r) {
    setMirror(r.bMirror);
    iColorSkinIndex = r.iColorSkinIndex;
    iColorEyeIndex = r.iColorEyeIndex;
    iColorEyeOddIndex = r.iColorEyeOddIndex;
    iColorHairIndex = r.iColorHairIndex;
    iColorHairTIndex = r.iColorHairTIndex;

    auto code = [](const OptString& s) { return s ? std::string(*s) : std::string(); };
    // Only kNone takes a part off. An absent string becomes an empty code and is looked up like
    // any other, so it does not mean "not worn".
    auto wearOptional = [&](Node& base, int category, const OptString& s) {
        if (code(s) == ASaveData::kNone) base.setActive(false);
        else LoadData(base, category, code(s));
    };
    LoadData(*GO_Eyebrow, 0, code(r.sEyebrow));
    LoadData(*GO_EyeLine, 1, code(r.sEye));
    wearOptional(*GO_MouthBase, 2, r.sMouth);
    LoadData(*GO_Face, 3, code(r.sFace));
    wearOptional(*GO_FaceAdorment, 4, r.sFaceAdorment);
    LoadData(*GO_HairFrontBase, 5, code(r.sHairFront));
    LoadData(*GO_HairBackBase, 6, code(r.sHairBack));
    // Putting on hair switches its layer on, so a hood can hide the hair only after both hair
    // parts are loaded.
    if (faceHidesHair()) {
        GO_HairFrontBase->setActive(false);
        GO_HairBackBase->setActive(false);
    }
    wearOptional(*GO_HairAddBase, 7, r.sHairAdd);
    const std::string pose = code(r.sPose);
    // The first letter of the code tells which of the three pose catalogues to search. With
    // another letter, or an empty code, the pose worn before stays on.
    switch (at(pose, 0)) {
    case 'I': LoadData(*GO_PoseBase, 8, pose); break;
    case 'J': LoadData(*GO_PoseBase, 9, pose); break;
    case 'K': LoadData(*GO_PoseBase, 10, pose); break;
    default: break;
    }
    wearOptional(*GO_Earring, 11, r.sEarring);
    wearOptional(*GO_HatBase, 12, r.sHat);
    wearOptional(*GO_Glass, 13, r.sGlass);

    // The record's pose and hat colours replace the defaults their codes just set.
    iColorPoseIndex = r.iColorPoseIndex;
    iColorPoseSIndex = r.iColorPoseSIndex;
    iColorPoseTIndex = r.iColorPoseTIndex;
    iColorHatIndex = r.iColorHatIndex;
    LoadColors(1);

    iLayerHairAdd = r.iLayerHairAdd;
    iLayerEyebrow = r.iLayerEyebrow;
    iLayerEarring = r.iLayerEarring;
    iLayerGlass = r.iLayerGlass;
    // Moves just the four switchable parts, so the places that the pose and hat codes chose are
    // kept.
    AdjustLayer();
    coverUnderHood();
}

} // namespace bb::avatar
