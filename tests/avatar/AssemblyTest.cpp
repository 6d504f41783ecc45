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

// Builds a full layered figure on a headless engine for each test, changes it through wear,
// colour, depth and mirror calls, then checks the resulting nodes. The fixture creates platform,
// engine and assembly in that order, since each is handed the one before it, and drops them in
// reverse. Most checks read the layers' Image pictures and tints, active flags and drawing orders;
// the last two groups go further, through a saved record loaded into a second figure and through
// pixels read from the window. Layers are looked up by name, and catalogue entries by a predicate
// on their code where a test needs a certain kind of part.
class AssemblyTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder, because TearDown deletes it whole.
        m_data = std::filesystem::temp_directory_path() / ("bb_avatar_asm_" + std::to_string(::getpid()));
        platform::PlatformOptions o;
        o.headless = true;
        // 270 x 480 is a quarter of the 1080 x 1920 canvas on each side. The size limits in the
        // drawing test are worked out from this scale, so they must change with it.
        o.width = 270;
        o.height = 480;
        o.dataDir = m_data;
        std::string error;
        m_platform = platform::createSdlPlatform(o, error);
        // A fatal failure here leaves SetUp at once, so the engine is never built on a null
        // platform. The test body is then skipped, but TearDown still runs.
        ASSERT_TRUE(m_platform) << error;
        m_engine = std::make_unique<engine::Engine>(*m_platform, BB_ASSET_DIR);
        auto catalogues = loadAvatarCatalogues(m_engine->assets());
        // The result has to be checked before it is dereferenced and moved into the assembly
        // below.
        ASSERT_TRUE(catalogues.ok()) << catalogues.error().message;
        m_avatar = std::make_unique<AvatarAssembly>(m_engine->assets(), std::move(*catalogues));
        root = &m_engine->screens().persistent().root().createChild("GO_Avatar");
        // The layers must exist before parts can be put on them, so build comes before
        // wearStartingParts. Each test therefore begins with a dressed figure, not an empty one.
        m_avatar->build(*root);
        m_avatar->wearStartingParts();
    }
    void TearDown() override {
        // The assembly goes first because it works on the engine's assets and nodes, then the
        // engine, which was given the platform by reference. After a failed SetUp some of these
        // pointers are still null, and reset does nothing on them.
        m_avatar.reset();
        m_engine.reset();
        m_platform.reset();
        // The folder goes last, once the platform that was given it as its data directory is gone.
        // An absent folder is no error for remove_all.
        std::filesystem::remove_all(m_data);
    }

    AvatarAssembly& a() { return *m_avatar; }
    /// A layer of the figure by name.
    Node* L(const std::string& name) {
        // A wrong name is reported here with the name itself, but the null pointer is still
        // returned, so a test that may meet an absent layer asks layer() directly and asserts on
        // it.
        Node* n = a().layer(name);
        EXPECT_NE(n, nullptr) << name;
        return n;
    }
    engine::AssetStore& assets() { return m_engine->assets(); }
    static Color tintOf(const Node* n) { return n->get<Image>()->color(); }
    static const std::string& pictureOf(const Node* n) { return n->get<Image>()->picture(); }

    /// The first entry of a category whose code passes `pred`; fails the test when none does.
    int entry(Category category, const std::function<bool(const std::string&)>& pred) {
        const auto& list = a().entries(category);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (pred(list[i].sCode)) return static_cast<int>(i);
        // The failure is recorded without stopping the test, and index 0 is returned so that the
        // caller still has a number to go on with.
        ADD_FAILURE() << "no such entry in category " << indexOf(category);
        return 0;
    }
    void wear(Category category, int index) { a().wear(category, index); }
    /// True when `over` draws after `under` (both are children of the avatar root).
    static bool drawsOver(const Node* over, const Node* under) { return over->siblingIndex() > under->siblingIndex(); }
    /// The root's children must stand in drawing order.
    void expectSorted() {
        // Starting at 1 keeps i - 1 from wrapping and lets a root with no child or one child pass.
        // Equal orders are accepted, since two layers may share one: a "U" hat's accessory and a
        // "U" pose's skin both have 48.
        for (std::size_t i = 1; i < root->childCount(); ++i)
            EXPECT_LE(a().drawingOrder(root->child(i - 1)), a().drawingOrder(root->child(i)))
                << root->child(i - 1).name() << " before " << root->child(i).name();
    }

    engine::Engine& eng() { return *m_engine; }
    // Not owned here: the node belongs to the engine's persistent screen, so the pointer is good
    // until TearDown drops the engine.
    Node* root = nullptr;

private:
    std::filesystem::path m_data;
    // Declared in the order of dependence, so that even implicit destruction, which runs from the
    // last member to the first, takes the assembly down before the engine and the engine before
    // the platform.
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
        ASSERT_TRUE(n) << c.layer;
        EXPECT_EQ(n->parent()->name(), c.parent) << c.layer;
    }
    EXPECT_EQ(a().layers().size(), 33u);
    // Removing the mouth hides its line too.
    wear(Category::Mouth, 0);
    EXPECT_TRUE(L("GO_MouthLine")->activeInHierarchy());
    // Switching off the base leaves the line's own flag alone. The line vanishes because
    // activeInHierarchy also takes the parents into account, which is why the extras have to hang
    // under their base.
    L("GO_MouthBase")->setActive(false);
    EXPECT_FALSE(L("GO_MouthLine")->activeInHierarchy());
}

TEST_F(AssemblyTest, StartingFigure) {
    struct Case {
        Node* layer;
        std::string picture;
        bool shown;
    };
    const Case cases[] = {
        {L("GO_Eyebrow"), "Images/Avatar/A/" + a().entries(Category::Eyebrows)[0].sCode, true},
        {L("GO_EyeLine"), "Images/Avatar/B/B0000", true},
        {L("GO_EyeLBase"), "Images/Avatar/B/B000LB", true},
        {L("GO_EyeRT"), "Images/Avatar/B/B000RT", true},
        {L("GO_Face"), "Images/Avatar/D/D0000", true},
        {L("GO_HairFrontLine"), "Images/Avatar/F/F000L", true},
        {L("GO_HairBackT"), "Images/Avatar/G/G000T", true},
        {L("GO_HairAddBase"), "Images/Avatar/H/H0000", true},
        {L("GO_PoseBase"), "Images/Avatar/I/I0000003D", true},
        {L("GO_PoseSkin"), "Images/Avatar/I/I0000000E", true},
        {L("GO_PoseS"), "Images/Avatar/I/I0000000S", true},
        {L("GO_PoseT"), "Images/Avatar/I/I0000005T", true},
        {L("GO_PoseLine"), "Images/Avatar/I/I0000003L", true},
        {L("GO_PoseAcc"), "Images/Avatar/I/I0000000A", true},
    };
    for (const auto& c : cases) {
        // The expected names show how one code gives several pictures. For the pose I0000003D the
        // base and line carry the digit 3, while the S and T layers carry their own digits, 0 and
        // 5, and the last letter tells the layers apart.
        EXPECT_EQ(pictureOf(c.layer), c.picture) << c.layer->name();
        EXPECT_EQ(c.layer->activeInHierarchy(), c.shown) << c.layer->name();
        EXPECT_GT(c.layer->size().x, 0) << c.layer->name();
    }
    EXPECT_TRUE(L("GO_MouthBase")->activeSelf());
    for (Node* n : {L("GO_FaceAdorment"), L("GO_Glass"), L("GO_HatBase"), L("GO_Earring")})
        EXPECT_FALSE(n->activeSelf()) << n->name();
    // The pose code's own colours: pose 3, S 0, T 5.
    EXPECT_EQ(a().colourIndex(ColourSlot::Pose), 3);
    EXPECT_EQ(a().colourIndex(ColourSlot::PoseT), 5);
    EXPECT_EQ(L("GO_PoseBase")->position(), (Vec3{0, -50, 0}));
    // The layers of a pose are separate pictures that must lie exactly on each other, so the line
    // has to follow the base's offset.
    EXPECT_EQ(L("GO_PoseLine")->position(), L("GO_PoseBase")->position());
    expectSorted();
}

TEST_F(AssemblyTest, HoodHidesBothHairsAndAnotherFaceShowsThem) {
    // A face counts as a hood when the fifth character of its code is 'D'. The size test comes
    // first so that a shorter code is passed over.
    const int hood = entry(Category::Face, [](const std::string& s) { return s.size() > 4 && s[4] == 'D'; });
    wear(Category::Face, hood);
    EXPECT_FALSE(L("GO_HairFrontBase")->activeSelf());
    EXPECT_FALSE(L("GO_HairBackBase")->activeSelf());
    EXPECT_FALSE(L("GO_HairFrontLine")->activeInHierarchy());
    // A hair picked under the hood is worn (extras included) but stays hidden.
    const int withAcc = entry(Category::FrontHair, [](const std::string& s) { return s == "F0030"; });
    wear(Category::FrontHair, withAcc);
    // Extra pictures are named by replacing the last character of the hair's code: F0030 gives
    // F003T and F003A.
    EXPECT_EQ(pictureOf(L("GO_HairFrontBase")), "Images/Avatar/F/F0030");
    EXPECT_EQ(pictureOf(L("GO_HairFrontT")), "Images/Avatar/F/F003T");
    EXPECT_EQ(pictureOf(L("GO_HairFrontAcc")), "Images/Avatar/F/F003A");
    // The accessory's own flag is on while its base is off. This lets the hair come back complete
    // when the hood goes, with nothing to be worn again.
    EXPECT_TRUE(L("GO_HairFrontAcc")->activeSelf());
    EXPECT_FALSE(L("GO_HairFrontBase")->activeSelf());
    wear(Category::BackHair, 1);
    EXPECT_FALSE(L("GO_HairBackBase")->activeSelf());
    // Entry 0 is the starting face D0000, whose fifth character is '0', so it is no hood and both
    // hairs must return.
    wear(Category::Face, 0);
    EXPECT_TRUE(L("GO_HairFrontBase")->activeSelf());
    EXPECT_TRUE(L("GO_HairBackBase")->activeSelf());
    EXPECT_TRUE(L("GO_HairFrontAcc")->activeInHierarchy());
}

TEST_F(AssemblyTest, AnEyeColourAfterAnOddOneMakesBothEyesEqual) {
    a().setColour(ColourSlot::EyeOdd, 3);
    EXPECT_NE(tintOf(L("GO_EyeRBase")), tintOf(L("GO_EyeLBase")));
    a().setColour(ColourSlot::Eye, 1);
    // Choosing a normal eye colour must clear the odd index to -1. If it stayed at 3, the next
    // applyColours would tint the right eye differently again.
    EXPECT_EQ(a().colourIndex(ColourSlot::EyeOdd), -1);
    EXPECT_EQ(tintOf(L("GO_EyeRBase")), tintOf(L("GO_EyeLBase")));
    EXPECT_EQ(tintOf(L("GO_EyeRT")), tintOf(L("GO_EyeLT")));
    // Loading keeps the odd index; the right eye follows from its own palette at the eye index.
    a().setColour(ColourSlot::EyeOdd, 3);
    // applyColours works from the stored indices and, unlike setColour on the Eye slot, must not
    // clear the odd one. Otherwise a loaded figure would lose its odd eye.
    a().applyColours();
    EXPECT_EQ(a().colourIndex(ColourSlot::EyeOdd), 3);
    EXPECT_NE(tintOf(L("GO_EyeRBase")), tintOf(L("GO_EyeLBase")));
}

TEST_F(AssemblyTest, HairTintMinusOneIsFullyTransparent) {
    a().setColour(ColourSlot::HairTint, 2);
    Color expected;
    ASSERT_TRUE(parseHtmlColor(a().entries(Palette::HairTint)[2].sCode.c_str(), expected));
    for (Node* n : {L("GO_HairFrontT"), L("GO_HairBackT"), L("GO_HairAddT")}) EXPECT_EQ(tintOf(n), expected) << n->name();
    a().setColour(ColourSlot::HairTint, -1);
    for (Node* n : {L("GO_HairFrontT"), L("GO_HairBackT"), L("GO_HairAddT")}) EXPECT_EQ(tintOf(n).a, 0.0f) << n->name();
    // Taking the tint away makes the layers transparent, but the last palette colour must stay
    // opaque.
    EXPECT_EQ(a().lastPaletteColour().a, 1.0f);
    // The hair itself keeps its colour.
    EXPECT_EQ(tintOf(L("GO_HairFrontBase")).a, 1.0f);
}

TEST_F(AssemblyTest, PaletteColoursReachTheirLayers) {
    auto colour = [&](int palette, int index) {
        Color c;
        EXPECT_TRUE(parseHtmlColor(a().catalogues()[palette].Llist[index].sCode.c_str(), c));
        return c;
    };
    a().setColour(ColourSlot::Skin, 2);
    a().setColour(ColourSlot::Hair, 4);
    a().setColour(ColourSlot::PoseS, 7);
    a().setColour(ColourSlot::Hat, 5);
    a().applyColours();
    struct Case {
        Node* layer;
        int palette, index;
    };
    // Skin, hair, pose and hat palettes hold two entries per choice, the fill at 2i and the line
    // at 2i + 1. Skin 2 gives 4 and 5, hair 4 gives 8 and 9, hat 5 gives 10 and 11. The pose was
    // not set here, so it keeps the 3 from its code and gives 6 and 7. PoseS has one entry per
    // choice, so 7 stays 7.
    const Case cases[] = {
        {L("GO_Face"), 14, 4},          {L("GO_PoseSkin"), 14, 4},     {L("GO_MouthLine"), 14, 5},
        {L("GO_HairAddBase"), 17, 8},   {L("GO_HairBackLine"), 17, 9}, {L("GO_PoseS"), 20, 7},
        {L("GO_PoseBase"), 19, 6},      {L("GO_PoseLine"), 19, 7},     {L("GO_HatBase"), 19, 10},
        {L("GO_HatLine"), 19, 11},
    };
    for (const auto& c : cases) EXPECT_EQ(tintOf(c.layer), colour(c.palette, c.index)) << c.layer->name();
    // A colour stays on a layer when its picture changes.
    wear(Category::Face, 1);
    EXPECT_EQ(tintOf(L("GO_Face")), colour(14, 4));
    // An index past the palette's end changes nothing.
    a().setColour(ColourSlot::Skin, 1000);
    EXPECT_EQ(tintOf(L("GO_Face")), colour(14, 4));
}

TEST_F(AssemblyTest, UPoseDrawsOverANonUHat) {
    int hatsSeen = 0;
    a().setOnColoursChanged([&] { ++hatsSeen; });
    // The drawing flag is the eighth character of a hat code but the ninth of a pose code, hence
    // index 7 here and 8 for the poses.
    const int hat = entry(Category::Hat, [](const std::string& s) { return s.size() > 7 && s[7] != 'U'; });
    wear(Category::Hat, hat);
    const int pose = entry(Category::PoseJ, [](const std::string& s) { return s.size() > 8 && s[8] == 'U'; });
    wear(Category::PoseJ, pose);
    // Counts the colour callback, which must fire once for the hat and once for the pose. The
    // check stands before the further wear calls below, so the number is exact.
    EXPECT_EQ(hatsSeen, 2);
    const std::string poseCode = a().entries(Category::PoseJ)[pose].sCode;
    // Poses of category J use the same layers as those of category I; just the picture folder
    // differs. Wearing one kind therefore replaces the other.
    EXPECT_EQ(pictureOf(L("GO_PoseBase")), "Images/Avatar/J/" + poseCode);
    Node* poseLayers[] = {L("GO_PoseSkin"), L("GO_PoseBase"), L("GO_PoseS"), L("GO_PoseT"), L("GO_PoseLine"), L("GO_PoseAcc")};
    // The array lists the six pose layers from bottom to top, so a "U" pose takes the orders 48 to
    // 53 in this sequence.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a().drawingOrder(*poseLayers[i]), 48 + i);
    EXPECT_EQ(a().drawingOrder(*L("GO_HatBase")), 2);
    EXPECT_EQ(a().drawingOrder(*L("GO_HatAcc")), 4);
    EXPECT_TRUE(drawsOver(L("GO_PoseSkin"), L("GO_HatBase")));
    EXPECT_TRUE(drawsOver(L("GO_HairBackBase"), L("GO_HatBase")));
    // A "U" hat draws over the hair; its accessory shares order 48 with a "U" pose's skin.
    const int uHat = entry(Category::Hat, [](const std::string& s) { return s.size() > 7 && s[7] == 'U'; });
    wear(Category::Hat, uHat);
    EXPECT_EQ(a().drawingOrder(*L("GO_HatAcc")), 48);
    EXPECT_TRUE(drawsOver(L("GO_HatBase"), L("GO_HairFrontBase")));
    // "D" and "M" poses.
    wear(Category::PoseI, entry(Category::PoseI, [](const std::string& s) { return s[8] == 'M'; }));
    // Skin is the lowest pose layer, so 23 is where an "M" pose starts: above the eyes and below
    // the front hair.
    EXPECT_EQ(a().drawingOrder(*L("GO_PoseSkin")), 23);
    EXPECT_TRUE(drawsOver(L("GO_PoseBase"), L("GO_EyeLine")));
    EXPECT_TRUE(drawsOver(L("GO_HairFrontBase"), L("GO_PoseAcc")));
    wear(Category::PoseI, entry(Category::PoseI, [](const std::string& s) { return s[8] == 'D'; }));
    // The accessory is the top pose layer, so its 14 being under the face puts the whole "D" pose
    // under it.
    EXPECT_EQ(a().drawingOrder(*L("GO_PoseAcc")), 14);
    EXPECT_TRUE(drawsOver(L("GO_Face"), L("GO_PoseAcc")));
    expectSorted();
}

TEST_F(AssemblyTest, LayerSwitchesMoveTheirLayers) {
    struct Case {
        LayerSwitch part;
        const char* layer;
        int low, high;
    };
    const Case cases[] = {
        {LayerSwitch::HairExtension, "GO_HairAddBase", 31, 39},
        {LayerSwitch::Eyebrows, "GO_Eyebrow", 19, 43},
        {LayerSwitch::Earrings, "GO_Earring", 29, 44},
        {LayerSwitch::Glasses, "GO_Glass", 30, 45},
    };
    for (const auto& c : cases) {
        // Both directions are set explicitly, so the result does not hang on the depth the
        // starting figure happens to have.
        for (Depth d : {Depth::Behind, Depth::InFront}) {
            a().setDepth(c.part, d);
            EXPECT_EQ(a().drawingOrder(*L(c.layer)), d == Depth::InFront ? c.high : c.low) << c.layer;
        }
    }
    // The hair extension's four layers move together, under or over the front hair.
    Node* add[] = {L("GO_HairAddBase"), L("GO_HairAddT"), L("GO_HairAddLine"), L("GO_HairAddAcc")};
    a().setDepth(LayerSwitch::HairExtension, Depth::Behind);
    // The four layers keep their own sequence and move as a block, 31 to 34 behind and 39 to 42 in
    // front. The front hair's base must fall between the two blocks for the switch to have an
    // effect.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a().drawingOrder(*add[i]), 31 + i);
    EXPECT_TRUE(drawsOver(L("GO_HairFrontBase"), L("GO_HairAddBase")));
    a().setDepth(LayerSwitch::HairExtension, Depth::InFront);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a().drawingOrder(*add[i]), 39 + i);
    EXPECT_TRUE(drawsOver(L("GO_HairAddBase"), L("GO_HairFrontBase")));
    expectSorted();
}

TEST_F(AssemblyTest, AMissingAccessoryHidesItsLayer) {
    struct Case {
        Category category;
        std::string with, without;
        const char* acc;
    };
    const Case cases[] = {
        {Category::FrontHair, "F0030", "F0040", "GO_HairFrontAcc"},
        {Category::PoseI, "I0000003D", "I0001001D", "GO_PoseAcc"},
    };
    for (const auto& c : cases) {
        // The part with an accessory is worn first, so that the layer is on and the next part has
        // to switch it off. In the other order a flag left over from the part before would go
        // unnoticed.
        wear(c.category, entry(c.category, [&](const std::string& s) { return s == c.with; }));
        EXPECT_TRUE(L(c.acc)->activeSelf()) << c.with;
        wear(c.category, entry(c.category, [&](const std::string& s) { return s == c.without; }));
        EXPECT_FALSE(L(c.acc)->activeSelf()) << c.without;
    }
}

TEST_F(AssemblyTest, RecordRoundTrip) {
    const int hood = entry(Category::Face, [](const std::string& s) { return s.size() > 4 && s[4] == 'D'; });
    wear(Category::FrontHair, 3);
    wear(Category::BackHair, 2);
    // The hood goes on after both hairs, so the record is taken while they are hidden and must
    // still name them.
    wear(Category::Face, hood);
    wear(Category::Glasses, 1);
    wear(Category::Hat, 2);
    wear(Category::Mouth, 1);
    L("GO_MouthBase")->setActive(false); // removed
    a().setColour(ColourSlot::Pose, 9); // differs from the pose code's default
    a().setColour(ColourSlot::EyeOdd, 2);
    a().setDepth(LayerSwitch::Glasses, Depth::InFront);
    a().setMirror(true);
    EXPECT_EQ(root->scale(), (Vec2{-1, 1}));

    ASaveData saved;
    a().writeTo(saved);
    // A removed part is saved as "none", judged by the layer being off, even though a mouth was
    // worn before. The earring was never put on and gives the same word.
    EXPECT_EQ(saved.sMouth, "none");
    EXPECT_EQ(saved.sEarring, "none");
    EXPECT_EQ(saved.sHairFront, a().entries(Category::FrontHair)[3].sCode); // kept while the hood hides it
    EXPECT_EQ(saved.sGlass, a().entries(Category::Glasses)[1].sCode);
    // The code keeps its own colour digit 3 although the chosen colour is 9. The choice is saved
    // apart from it, in iColorPoseIndex.
    EXPECT_EQ(saved.sPose, "I0000003D");
    EXPECT_EQ(saved.iColorPoseIndex, 9);
    EXPECT_TRUE(saved.bMirror);

    // A second figure, started fresh, loads the record into the same state.
    Node& other = root->parent()->createChild("GO_Avatar2");
    // The second assembly shares the assets and catalogues but has its own node tree. It is a
    // local, so it is gone before TearDown drops the engine.
    AvatarAssembly b(assets(), a().catalogues());
    b.build(other);
    b.wearStartingParts();
    b.loadFrom(saved);
    ASaveData again;
    b.writeTo(again);
    // Comparing whole records also covers the fields not checked one by one. Two values are easily
    // lost in loading: wearing the pose brings back its default colour 3 in place of 9, and
    // setting the eye colour clears the odd index 2.
    EXPECT_EQ(again, saved);
    EXPECT_FALSE(b.layer("GO_MouthBase")->activeSelf());
    EXPECT_FALSE(b.layer("GO_HairFrontBase")->activeSelf());
    EXPECT_FALSE(b.layer("GO_HairBackBase")->activeSelf());
    EXPECT_EQ(tintOf(b.layer("GO_PoseBase")), tintOf(L("GO_PoseBase")));
    EXPECT_EQ(tintOf(b.layer("GO_EyeRBase")), tintOf(L("GO_EyeRBase")));
    EXPECT_EQ(b.drawingOrder(*b.layer("GO_Glass")), 45);
    EXPECT_EQ(other.scale(), (Vec2{-1, 1}));
}
// Colour indices come from files; the format allows any int. Extreme ones leave the colours as
// they were (the sanitizer build checks that no product overflows on the way).
TEST_F(AssemblyTest, ExtremeColourIndicesFromAFileChangeNoColour) {
    ASaveData saved;
    a().writeTo(saved);
    const Color face = tintOf(L("GO_Face")), pose = tintOf(L("GO_PoseBase")), eye = tintOf(L("GO_EyeRBase"));
    // Half the maximum plus one, 1073741824, is the smallest index whose double no longer fits an
    // int, which matters for palettes with two entries per choice. -2 lies just below -1, the
    // value that has a meaning of its own as "no tint" or "no odd eye".
    for (int v : {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() / 2 + 1,
                  std::numeric_limits<int>::min(), -2}) {
        // Each round starts from the untouched record, so parts and flags stay valid and just the
        // indices are extreme.
        ASaveData r = saved;
        r.iColorSkinIndex = r.iColorEyeIndex = r.iColorEyeOddIndex = r.iColorHairIndex = v;
        r.iColorHairTIndex = r.iColorPoseIndex = r.iColorPoseSIndex = r.iColorPoseTIndex = r.iColorHatIndex = v;
        r.iLayerHairAdd = r.iLayerEyebrow = r.iLayerEarring = r.iLayerGlass = v;
        a().loadFrom(r);
        EXPECT_EQ(tintOf(L("GO_Face")), face) << v;
        EXPECT_EQ(tintOf(L("GO_PoseBase")), pose) << v;
        EXPECT_EQ(tintOf(L("GO_EyeRBase")), eye) << v;
    }
}

TEST_F(AssemblyTest, DrawnFigureComesBackTransparentAndCropped) {
    // The figure alone over black, then over a white backdrop drawn behind it.
    eng().runFrame();
    // Two shots are needed to tell transparency from colour. A pixel that is the same over black
    // and over white is opaque, one that turns from black to white is empty, and anything between
    // is partly covered.
    Picture overBlack = eng().readWindow();
    Node& backdrop = root->parent()->createChild("Backdrop");
    // The first sibling draws before the others, so the white lies behind the figure; stretched,
    // it fills the whole window.
    backdrop.setAsFirstSibling();
    backdrop.setStretch(true);
    backdrop.add<Image>().setColor(Color::white());
    eng().runFrame();
    Picture overWhite = eng().readWindow();
    ASSERT_FALSE(overBlack.empty());

    CroppedPicture c = cropToVisible(recoverTransparency(overBlack, overWhite));
    ASSERT_FALSE(c.picture.empty());
    // The frame is 600 x 840 canvas units; the window shows the canvas at a quarter.
    EXPECT_LE(c.picture.width, 150 + 4);
    EXPECT_LE(c.picture.height, 210 + 4);
    EXPECT_GT(c.picture.height, 100);
    int soft = 0, opaque = 0;
    // The pixels are RGBA bytes, so starting at 3 and stepping by 4 visits the alpha values alone.
    for (std::size_t i = 3; i < c.picture.rgba.size(); i += 4) {
        soft += c.picture.rgba[i] > 0 && c.picture.rgba[i] < 255;
        opaque += c.picture.rgba[i] == 255;
    }
    EXPECT_GT(opaque, 1000);
    EXPECT_GT(soft, 0); // the edges are soft, not cut out
    EXPECT_EQ(c.picture.pixel(0, 0)[3], 0);

    // Mirrored, the figure covers the mirrored columns of the window.
    a().setMirror(true);
    // The black shot must again be taken without the backdrop, and a frame has to run after each
    // switch before the window shows it.
    backdrop.setActive(false);
    eng().runFrame();
    Picture mirroredBlack = eng().readWindow();
    backdrop.setActive(true);
    eng().runFrame();
    CroppedPicture m = cropToVisible(recoverTransparency(mirroredBlack, eng().readWindow()));
    EXPECT_EQ(m.picture.width, c.picture.width);
    // Mirroring turns the left edge into the right one. In the 270 wide window a figure 150 wide
    // at column 50 moves to column 70 and ends at 220, which is 270 - 50; the test expects 221 and
    // allows 3 either way for soft edges and rounding.
    EXPECT_NEAR(m.column + m.picture.width, overBlack.width - c.column + 1, 3);
}

} // namespace
} // namespace bb::avatar
