// The layered figure on the real engine and the baked asset tree: which layers are shown,
// their pictures, tints and drawing orders, and the record read back from them.
#include "avatar/AvatarAssembly.h"
#include "avatar/AvatarCapture.h"
#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <limits>

#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>

namespace bb::avatar {
namespace {

using engine::Image;
using engine::Node;

// Dresses a layered figure on a headless engine and inspects the resulting nodes. Each test starts
// with a new engine and a figure in its starting parts, then either wears catalogue entries
// through wear() or sets an index or switch field and calls the method that applies it. The checks
// read pictures, tints, active flags and drawing orders back from the nodes. Later tests also save
// the figure to a record, load it into a second figure, and compare pixels of rendered frames.
class AssemblyTest : public ::testing::Test {
protected:
    // Each stage needs the one before it: platform, engine, catalogues, figure. A failed ASSERT
    // leaves early, before a missing result is dereferenced, and the test body is then not run.
    void SetUp() override {
        log::setQuiet(true);
        // The process id keeps test programs running side by side out of each other's folder.
        // Tests within one process reuse the path, which TearDown empties.
        m_data = std::filesystem::temp_directory_path() / ("bb_avatar_asm_" + std::to_string(::getpid()));
        platform::PlatformOptions o;
        o.headless = true;
        // A quarter of the 1080 x 1920 canvas in each direction. The pixel limits in the drawing
        // test depend on this scale.
        o.width = 270;
        o.height = 480;
        o.dataDir = m_data;
        std::string error;
        m_platform = platform::createSdlPlatform(o, error);
        ASSERT_TRUE(m_platform) << error;
        m_engine = std::make_unique<engine::Engine>(*m_platform, BB_ASSET_DIR);
        auto catalogues = loadAvatarCatalogues(m_engine->assets());
        ASSERT_TRUE(catalogues.ok()) << catalogues.error().message;
        m_avatar = std::make_unique<AvatarAssembly>(m_engine->assets(), std::move(*catalogues));
        root = &m_engine->screens().persistent().root().createChild("GO_Avatar");
        // The layers must be built before parts can be put on them; the second figure in the round
        // trip test follows the same order.
        m_avatar->build(*root);
        m_avatar->wearStartingParts();
    }
    // Releases in reverse order of creation, since the figure was given the engine's asset store
    // and the engine was given the platform. The data folder goes last, when nothing from this
    // fixture can still be using it.
    void TearDown() override {
        m_avatar.reset();
        m_engine.reset();
        m_platform.reset();
        std::filesystem::remove_all(m_data);
    }

    AvatarAssembly& a() { return *m_avatar; }
    engine::AssetStore& assets() { return m_engine->assets(); }
    // The node must carry an Image; the result of get is dereferenced unchecked, here and in
    // pictureOf.
    static Color tintOf(const Node* n) { return n->get<Image>()->color(); }
    static const std::string& pictureOf(const Node* n) { return n->get<Image>()->picture(); }

    /// The first entry of a category whose code passes `pred`; fails the test when none does.
    int entry(int category, const std::function<bool(const std::string&)>& pred) {
        const auto& list = a().AD_Data[category].Llist;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (pred(list[i].sCode)) return static_cast<int>(i);
        // A non-fatal failure, because the fatal ASSERT macros cannot be used in a function that
        // returns a value. The caller carries on with entry 0.
        ADD_FAILURE() << "no such entry in category " << category;
        return 0;
    }
    void wear(int category, int index) {
        // ApplyClothes is passed a layer and an index but no category, so the current category is
        // set beforehand.
        a().iCurrentCategory = category;
        a().ApplyClothes(a().baseLayer(category), index);
    }
    /// True when `over` draws after `under` (both are children of the avatar root).
    static bool drawsOver(const Node* over, const Node* under) { return over->siblingIndex() > under->siblingIndex(); }
    /// The root's children must stand in drawing order.
    void expectSorted() {
        // Equal orders are accepted, as layers may share one. Only direct children of the root are
        // compared; layers nested under a base are not looked at.
        for (std::size_t i = 1; i < root->childCount(); ++i)
            EXPECT_LE(a().drawingOrder(root->child(i - 1)), a().drawingOrder(root->child(i)))
                << root->child(i - 1).name() << " before " << root->child(i).name();
    }

    engine::Engine& eng() { return *m_engine; }
    // Not owned here: the node belongs to the engine's screen tree and the pointer is dead once
    // TearDown resets the engine.
    Node* root = nullptr;

private:
    std::filesystem::path m_data;
    // Declared in the order they are created, so implicit destruction, which runs backwards, would
    // also release the figure first and the platform last.
    std::unique_ptr<platform::Platform> m_platform;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<AvatarAssembly> m_avatar;
};

TEST_F(AssemblyTest, ExtraLayersHangUnderTheirBase) {
    struct Case {
        const char* layer;
        const char* parent;
    };
    const Case cases[] = {
        {"GO_MouthLine", "GO_MouthBase"},         {"GO_HairFrontT", "GO_HairFrontBase"},
        {"GO_HairFrontAcc", "GO_HairFrontBase"},  {"GO_HairBackLine", "GO_HairBackBase"},
        {"GO_HairAddAcc", "GO_HairAddBase"},      {"GO_HatLine", "GO_HatBase"},
        {"GO_HatAcc", "GO_HatBase"},              {"GO_EyeRT", "GO_Avatar"},
        {"GO_PoseSkin", "GO_Avatar"},             {"GO_Glass", "GO_Avatar"},
    };
    for (const auto& c : cases) {
        Node* n = a().layer(c.layer);
        // Must be fatal, as the parent is read through this pointer next.
        ASSERT_TRUE(n) << c.layer;
        EXPECT_EQ(n->parent()->name(), c.parent) << c.layer;
    }
    EXPECT_EQ(a().layers().size(), 33u);
    // Removing the mouth hides its line too.
    wear(2, 0);
    // activeInHierarchy takes the parents into account, so switching off the base alone is enough
    // to hide what hangs beneath it.
    EXPECT_TRUE(a().GO_MouthLine->activeInHierarchy());
    a().GO_MouthBase->setActive(false);
    EXPECT_FALSE(a().GO_MouthLine->activeInHierarchy());
}

TEST_F(AssemblyTest, StartingFigure) {
    struct Case {
        Node* layer;
        std::string picture;
        bool shown;
    };
    const Case cases[] = {
        {a().GO_Eyebrow, "Images/Avatar/A/" + a().AD_Data[0].Llist[0].sCode, true},
        {a().GO_EyeLine, "Images/Avatar/B/B0000", true},
        {a().GO_EyeLBase, "Images/Avatar/B/B000LB", true},
        {a().GO_EyeRT, "Images/Avatar/B/B000RT", true},
        {a().GO_Face, "Images/Avatar/D/D0000", true},
        {a().GO_HairFrontLine, "Images/Avatar/F/F000L", true},
        {a().GO_HairBackT, "Images/Avatar/G/G000T", true},
        {a().GO_HairAddBase, "Images/Avatar/H/H0000", true},
        {a().GO_PoseBase, "Images/Avatar/I/I0000003D", true},
        {a().GO_PoseSkin, "Images/Avatar/I/I0000000E", true},
        {a().GO_PoseS, "Images/Avatar/I/I0000000S", true},
        {a().GO_PoseT, "Images/Avatar/I/I0000005T", true},
        {a().GO_PoseLine, "Images/Avatar/I/I0000003L", true},
        {a().GO_PoseAcc, "Images/Avatar/I/I0000000A", true},
    };
    // The size check catches a layer that has the right picture name but no extent to draw.
    for (const auto& c : cases) {
        EXPECT_EQ(pictureOf(c.layer), c.picture) << c.layer->name();
        EXPECT_EQ(c.layer->activeInHierarchy(), c.shown) << c.layer->name();
        EXPECT_GT(c.layer->size().x, 0) << c.layer->name();
    }
    EXPECT_TRUE(a().GO_MouthBase->activeSelf());
    for (Node* n : {a().GO_FaceAdorment, a().GO_Glass, a().GO_HatBase, a().GO_Earring})
        EXPECT_FALSE(n->activeSelf()) << n->name();
    // The pose code's own colours: pose 3, S 0, T 5.
    EXPECT_EQ(a().iColorPoseIndex, 3);
    EXPECT_EQ(a().iColorPoseTIndex, 5);
    EXPECT_EQ(a().GO_PoseBase->position(), (Vec3{0, -50, 0}));
    // The outline has to move with the base, or it would no longer lie on the pose it surrounds.
    EXPECT_EQ(a().GO_PoseLine->position(), a().GO_PoseBase->position());
    expectSorted();
}

TEST_F(AssemblyTest, HoodHidesBothHairsAndAnotherFaceShowsThem) {
    // The fifth character of a face code marks a hood when it is 'D'. The length test keeps
    // shorter codes from matching or being read past their end.
    const int hood = entry(3, [](const std::string& s) { return s.size() > 4 && s[4] == 'D'; });
    wear(3, hood);
    EXPECT_FALSE(a().GO_HairFrontBase->activeSelf());
    EXPECT_FALSE(a().GO_HairBackBase->activeSelf());
    EXPECT_FALSE(a().GO_HairFrontLine->activeInHierarchy());
    // A hair picked under the hood is worn (extras included) but stays hidden.
    const int withAcc = entry(5, [](const std::string& s) { return s == "F0030"; });
    wear(5, withAcc);
    // The extra pictures share the first four characters of the code and replace the last: F0030
    // leads to F003T and F003A.
    EXPECT_EQ(pictureOf(a().GO_HairFrontBase), "Images/Avatar/F/F0030");
    EXPECT_EQ(pictureOf(a().GO_HairFrontT), "Images/Avatar/F/F003T");
    EXPECT_EQ(pictureOf(a().GO_HairFrontAcc), "Images/Avatar/F/F003A");
    // The accessory's own flag is on although its base is off. That is what lets it reappear at
    // the end of the test when only the bases are switched back on.
    EXPECT_TRUE(a().GO_HairFrontAcc->activeSelf());
    EXPECT_FALSE(a().GO_HairFrontBase->activeSelf());
    wear(6, 1);
    EXPECT_FALSE(a().GO_HairBackBase->activeSelf());
    // Face 0 is D0000, whose fifth character is '0', so it is no hood and both hairs return.
    wear(3, 0);
    EXPECT_TRUE(a().GO_HairFrontBase->activeSelf());
    EXPECT_TRUE(a().GO_HairBackBase->activeSelf());
    EXPECT_TRUE(a().GO_HairFrontAcc->activeInHierarchy());
}

TEST_F(AssemblyTest, AnEyeColourAfterAnOddOneMakesBothEyesEqual) {
    // The odd index gives the right eye a colour of its own, so the two eyes must differ
    // afterwards.
    a().iColorEyeOddIndex = 3;
    a().ApplyColorEyeOdd();
    EXPECT_NE(tintOf(a().GO_EyeRBase), tintOf(a().GO_EyeLBase));
    a().iColorEyeIndex = 1;
    a().ApplyColorEye(0);
    // Here -1 stands for no odd colour. Choosing a common eye colour resets the index, otherwise a
    // saved record would bring the odd eye back.
    EXPECT_EQ(a().iColorEyeOddIndex, -1);
    EXPECT_EQ(tintOf(a().GO_EyeRBase), tintOf(a().GO_EyeLBase));
    EXPECT_EQ(tintOf(a().GO_EyeRT), tintOf(a().GO_EyeLT));
    // Loading keeps the odd index; the right eye follows from its own palette at the eye index.
    a().iColorEyeOddIndex = 3;
    a().LoadColors(1);
    EXPECT_EQ(a().iColorEyeOddIndex, 3);
    EXPECT_NE(tintOf(a().GO_EyeRBase), tintOf(a().GO_EyeLBase));
}

TEST_F(AssemblyTest, HairTintMinusOneIsFullyTransparent) {
    a().iColorHairTIndex = 2;
    a().ApplyColorHairT();
    Color expected;
    ASSERT_TRUE(parseHtmlColor(a().AD_Data[18].Llist[2].sCode.c_str(), expected));
    for (Node* n : {a().GO_HairFrontT, a().GO_HairBackT, a().GO_HairAddT}) EXPECT_EQ(tintOf(n), expected) << n->name();
    // -1 means no tint and is answered with zero alpha on all three T layers, not with a palette
    // entry.
    a().iColorHairTIndex = -1;
    a().ApplyColorHairT();
    for (Node* n : {a().GO_HairFrontT, a().GO_HairBackT, a().GO_HairAddT}) EXPECT_EQ(tintOf(n).a, 0.0f) << n->name();
    // The figure's colour field must not keep the zero alpha, which was meant for the tint layers
    // alone.
    EXPECT_EQ(a().C_Color.a, 1.0f);
    // The hair itself keeps its colour.
    EXPECT_EQ(tintOf(a().GO_HairFrontBase).a, 1.0f);
}

TEST_F(AssemblyTest, PaletteColoursReachTheirLayers) {
    // Parses the expected colour from the catalogue itself, so the test holds when a palette is
    // changed. The check inside is non-fatal because the lambda returns a value.
    auto colour = [&](int palette, int index) {
        Color c;
        EXPECT_TRUE(parseHtmlColor(a().AD_Data[palette].Llist[index].sCode.c_str(), c));
        return c;
    };
    // Skin, hair, hat and pose palettes hold two entries per choice: 2i for the fill and 2i + 1
    // for the line. Skin 2 gives entries 4 and 5, hair 4 gives 8 and 9, hat 5 gives 10 and 11. The
    // S palette has one entry per choice, so 7 stays 7. The pose index is still the starting 3,
    // hence entries 6 and 7 of palette 19, which pose and hat share.
    a().iColorSkinIndex = 2;
    a().iColorHairIndex = 4;
    a().iColorPoseSIndex = 7;
    a().iColorHatIndex = 5;
    a().LoadColors(0);
    struct Case {
        Node* layer;
        int palette, index;
    };
    const Case cases[] = {
        {a().GO_Face, 14, 4},          {a().GO_PoseSkin, 14, 4},     {a().GO_MouthLine, 14, 5},
        {a().GO_HairAddBase, 17, 8},   {a().GO_HairBackLine, 17, 9}, {a().GO_PoseS, 20, 7},
        {a().GO_PoseBase, 19, 6},      {a().GO_PoseLine, 19, 7},     {a().GO_HatBase, 19, 10},
        {a().GO_HatLine, 19, 11},
    };
    for (const auto& c : cases) EXPECT_EQ(tintOf(c.layer), colour(c.palette, c.index)) << c.layer->name();
    // A colour stays on a layer when its picture changes.
    wear(3, 1);
    EXPECT_EQ(tintOf(a().GO_Face), colour(14, 4));
    // An index past the palette's end changes nothing.
    a().iColorSkinIndex = 1000;
    a().ApplyColorSkin();
    EXPECT_EQ(tintOf(a().GO_Face), colour(14, 4));
}

TEST_F(AssemblyTest, UPoseDrawsOverANonUHat) {
    // Counts calls of the change callback, not hats: one for the hat and one for the pose make the
    // 2 expected below. The callback refers to this local variable, so it must not be called after
    // the test body ends.
    int hatsSeen = 0;
    a().onColorIndicesChanged = [&] { ++hatsSeen; };
    // Hat codes carry their layer letter at index 7, pose codes at index 8.
    const int hat = entry(12, [](const std::string& s) { return s.size() > 7 && s[7] != 'U'; });
    wear(12, hat);
    const int pose = entry(9, [](const std::string& s) { return s.size() > 8 && s[8] == 'U'; });
    wear(9, pose);
    EXPECT_EQ(hatsSeen, 2);
    const std::string poseCode = a().AD_Data[9].Llist[pose].sCode;
    EXPECT_EQ(pictureOf(a().GO_PoseBase), "Images/Avatar/J/" + poseCode);
    Node* poseLayers[] = {a().GO_PoseSkin, a().GO_PoseBase, a().GO_PoseS, a().GO_PoseT, a().GO_PoseLine, a().GO_PoseAcc};
    // A "U" pose fills six consecutive orders, 48 to 53, from the skin up to the accessory. The
    // hat without "U" keeps low orders, so the pose covers it.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a().drawingOrder(*poseLayers[i]), 48 + i);
    EXPECT_EQ(a().drawingOrder(*a().GO_HatBase), 2);
    EXPECT_EQ(a().drawingOrder(*a().GO_HatAcc), 4);
    EXPECT_TRUE(drawsOver(a().GO_PoseSkin, a().GO_HatBase));
    EXPECT_TRUE(drawsOver(a().GO_HairBackBase, a().GO_HatBase));
    // A "U" hat draws over the hair; its accessory shares order 48 with a "U" pose's skin.
    const int uHat = entry(12, [](const std::string& s) { return s.size() > 7 && s[7] == 'U'; });
    wear(12, uHat);
    // Order 48 still belongs to the pose's skin here as well, which is why expectSorted has to
    // allow ties.
    EXPECT_EQ(a().drawingOrder(*a().GO_HatAcc), 48);
    EXPECT_TRUE(drawsOver(a().GO_HatBase, a().GO_HairFrontBase));
    // "D" and "M" poses.
    wear(8, entry(8, [](const std::string& s) { return s[8] == 'M'; }));
    EXPECT_EQ(a().drawingOrder(*a().GO_PoseSkin), 23);
    EXPECT_TRUE(drawsOver(a().GO_PoseBase, a().GO_EyeLine));
    EXPECT_TRUE(drawsOver(a().GO_HairFrontBase, a().GO_PoseAcc));
    wear(8, entry(8, [](const std::string& s) { return s[8] == 'D'; }));
    EXPECT_EQ(a().drawingOrder(*a().GO_PoseAcc), 14);
    EXPECT_TRUE(drawsOver(a().GO_Face, a().GO_PoseAcc));
    expectSorted();
}

TEST_F(AssemblyTest, LayerSwitchesMoveTheirLayers) {
    struct Case {
        // Pointers to members let one loop set each switch and find the layer it moves.
        int AvatarAssembly::*flag;
        Node* AvatarAssembly::*layer;
        int low, high;
    };
    const Case cases[] = {
        {&AvatarAssembly::iLayerHairAdd, &AvatarAssembly::GO_HairAddBase, 31, 39},
        {&AvatarAssembly::iLayerEyebrow, &AvatarAssembly::GO_Eyebrow, 19, 43},
        {&AvatarAssembly::iLayerEarring, &AvatarAssembly::GO_Earring, 29, 44},
        {&AvatarAssembly::iLayerGlass, &AvatarAssembly::GO_Glass, 30, 45},
    };
    for (const auto& c : cases) {
        for (int on : {0, 1}) {
            // The switch is just a number until AdjustLayer turns it into a drawing order. Both
            // values are tried, so a layer also has to move away from the order it started with.
            a().*c.flag = on;
            a().AdjustLayer();
            EXPECT_EQ(a().drawingOrder(*(a().*c.layer)), on ? c.high : c.low) << (a().*c.layer)->name();
        }
    }
    // The hair extension's four layers move together, under or over the front hair.
    Node* add[] = {a().GO_HairAddBase, a().GO_HairAddT, a().GO_HairAddLine, a().GO_HairAddAcc};
    // The four layers take 31 to 34 when low and 39 to 42 when high. The front hair draws between
    // the two positions, so the switch changes which of them covers the other.
    a().iLayerHairAdd = 0;
    a().AdjustLayer();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a().drawingOrder(*add[i]), 31 + i);
    EXPECT_TRUE(drawsOver(a().GO_HairFrontBase, a().GO_HairAddBase));
    a().iLayerHairAdd = 1;
    a().AdjustLayer();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a().drawingOrder(*add[i]), 39 + i);
    EXPECT_TRUE(drawsOver(a().GO_HairAddBase, a().GO_HairFrontBase));
    expectSorted();
}

TEST_F(AssemblyTest, AMissingAccessoryHidesItsLayer) {
    struct Case {
        int category;
        std::string with, without;
        Node* AvatarAssembly::*acc;
    };
    const Case cases[] = {
        {5, "F0030", "F0040", &AvatarAssembly::GO_HairFrontAcc},
        {8, "I0000003D", "I0001001D", &AvatarAssembly::GO_PoseAcc},
    };
    for (const auto& c : cases) {
        // The entry with an accessory goes first, so the layer is known to be on and the second
        // check proves that the next entry switched it off.
        wear(c.category, entry(c.category, [&](const std::string& s) { return s == c.with; }));
        EXPECT_TRUE((a().*c.acc)->activeSelf()) << c.with;
        wear(c.category, entry(c.category, [&](const std::string& s) { return s == c.without; }));
        EXPECT_FALSE((a().*c.acc)->activeSelf()) << c.without;
    }
}

TEST_F(AssemblyTest, RecordRoundTrip) {
    const int hood = entry(3, [](const std::string& s) { return s.size() > 4 && s[4] == 'D'; });
    // Hair is put on before the hood, so the hood has something to hide and the record has to keep
    // it.
    wear(5, 3);
    wear(6, 2);
    wear(3, hood);
    wear(13, 1);
    wear(12, 2);
    wear(2, 1);
    // A mouth switched off is saved as "none", while hair that is off because of the hood keeps
    // its code. The record must tell the two apart, or taking off the hood after loading would
    // leave the figure bald.
    a().GO_MouthBase->setActive(false); // removed
    a().iColorPoseIndex = 9;             // differs from the pose code's default
    a().ApplyColorPose();
    a().iColorEyeOddIndex = 2;
    a().ApplyColorEyeOdd();
    a().iLayerGlass = 1;
    a().AdjustLayer();
    a().setMirror(true);
    // Mirroring is a negative horizontal scale on the root, so the layers below need no change of
    // their own.
    EXPECT_EQ(root->scale(), (Vec2{-1, 1}));

    ASaveData saved;
    a().writeTo(saved);
    EXPECT_EQ(saved.sMouth, "none");
    // No earring was put on in this test, and an empty slot is written the same way as a removed
    // part.
    EXPECT_EQ(saved.sEarring, "none");
    EXPECT_EQ(saved.sHairFront, a().AD_Data[5].Llist[3].sCode); // kept while the hood hides it
    EXPECT_EQ(saved.sGlass, a().AD_Data[13].Llist[1].sCode);
    EXPECT_EQ(saved.sPose, "I0000003D");
    EXPECT_EQ(saved.iColorPoseIndex, 9);
    EXPECT_TRUE(saved.bMirror);

    // A second figure, started fresh, loads the record into the same state.
    Node& other = root->parent()->createChild("GO_Avatar2");
    AvatarAssembly b(assets(), a().AD_Data);
    b.build(other);
    b.wearStartingParts();
    b.loadFrom(saved);
    ASaveData again;
    b.writeTo(again);
    // Saving the loaded figure again compares the whole record at once. The checks after it cover
    // what equal records cannot show: that the nodes were really hidden, tinted, ordered and
    // mirrored.
    EXPECT_EQ(again, saved);
    EXPECT_FALSE(b.GO_MouthBase->activeSelf());
    EXPECT_FALSE(b.GO_HairFrontBase->activeSelf());
    EXPECT_FALSE(b.GO_HairBackBase->activeSelf());
    EXPECT_EQ(tintOf(b.GO_PoseBase), tintOf(a().GO_PoseBase));
    EXPECT_EQ(tintOf(b.GO_EyeRBase), tintOf(a().GO_EyeRBase));
    EXPECT_EQ(b.drawingOrder(*b.GO_Glass), 45);
    EXPECT_EQ(other.scale(), (Vec2{-1, 1}));
}
// Colour indices come from files; the format allows any int. Extreme ones leave the colours as
// they were (the sanitizer build checks that no product overflows on the way).
TEST_F(AssemblyTest, ExtremeColourIndicesFromAFileChangeNoColour) {
    ASaveData saved;
    a().writeTo(saved);
    // The tints of the starting figure are the reference for every pass, since none of the loads
    // may change them.
    const Color face = tintOf(a().GO_Face), pose = tintOf(a().GO_PoseBase), eye = tintOf(a().GO_EyeRBase);
    // Half the maximum plus one is 1073741824; doubled for a two-entry palette it is the first
    // value too large for an int. -2 lies just below -1, which has a meaning of its own for the
    // odd eye and the hair tint.
    for (int v : {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() / 2 + 1,
                  std::numeric_limits<int>::min(), -2}) {
        ASaveData r = saved;
        r.iColorSkinIndex = r.iColorEyeIndex = r.iColorEyeOddIndex = r.iColorHairIndex = v;
        r.iColorHairTIndex = r.iColorPoseIndex = r.iColorPoseSIndex = r.iColorPoseTIndex = r.iColorHatIndex = v;
        r.iLayerHairAdd = r.iLayerEyebrow = r.iLayerEarring = r.iLayerGlass = v;
        a().loadFrom(r);
        EXPECT_EQ(tintOf(a().GO_Face), face) << v;
        EXPECT_EQ(tintOf(a().GO_PoseBase), pose) << v;
        EXPECT_EQ(tintOf(a().GO_EyeRBase), eye) << v;
    }
}

TEST_F(AssemblyTest, DrawnFigureComesBackTransparentAndCropped) {
    // The figure alone over black, then over a white backdrop drawn behind it.
    eng().runFrame();
    Picture overBlack = eng().readWindow();
    Node& backdrop = root->parent()->createChild("Backdrop");
    // First among its siblings means drawn first, so the white lies behind the figure and not over
    // it.
    backdrop.setAsFirstSibling();
    backdrop.setStretch(true);
    backdrop.add<Image>().setColor(Color::white());
    eng().runFrame();
    Picture overWhite = eng().readWindow();
    ASSERT_FALSE(overBlack.empty());

    // The two frames may differ only in their backdrop. A pixel that is the same over black and
    // white is opaque, one that goes from black to white is empty, and anything between is partly
    // transparent.
    CroppedPicture c = cropToVisible(recoverTransparency(overBlack, overWhite));
    ASSERT_FALSE(c.picture.empty());
    // The frame is 600 x 840 canvas units; the window shows the canvas at a quarter.
    EXPECT_LE(c.picture.width, 150 + 4);
    EXPECT_LE(c.picture.height, 210 + 4);
    EXPECT_GT(c.picture.height, 100);
    int soft = 0, opaque = 0;
    // Starts at 3 and steps by 4 to visit only the alpha byte of each RGBA pixel.
    for (std::size_t i = 3; i < c.picture.rgba.size(); i += 4) {
        soft += c.picture.rgba[i] > 0 && c.picture.rgba[i] < 255;
        opaque += c.picture.rgba[i] == 255;
    }
    EXPECT_GT(opaque, 1000);
    EXPECT_GT(soft, 0); // the edges are soft, not cut out
    EXPECT_EQ(c.picture.pixel(0, 0)[3], 0);

    // Mirrored, the figure covers the mirrored columns of the window.
    a().setMirror(true);
    // The backdrop is hidden for the black frame and shown again for the white one, repeating the
    // first pair of readings with the mirrored figure.
    backdrop.setActive(false);
    eng().runFrame();
    Picture mirroredBlack = eng().readWindow();
    backdrop.setActive(true);
    eng().runFrame();
    CroppedPicture m = cropToVisible(recoverTransparency(mirroredBlack, eng().readWindow()));
    EXPECT_EQ(m.picture.width, c.picture.width);
    // What began at column c on the left now ends about c columns from the right edge. In a window
    // 270 wide, a crop starting at column 60 should end near 270 - 60 + 1 = 211 when mirrored,
    // give or take 3 pixels.
    EXPECT_NEAR(m.column + m.picture.width, overBlack.width - c.column + 1, 3);
}

} // namespace
} // namespace bb::avatar
