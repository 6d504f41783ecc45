// The surprise look over many seeds, worn by the real figure on the baked catalogues: never a
// bare or broken figure, always a look the figure wears exactly, colours from the palettes their
// tabs offer, and enough variety to be a surprise.
#include "avatar/AvatarAssembly.h"
#include "avatar/SurpriseLook.h"
#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <unistd.h>

namespace bb::avatar {
namespace {

using engine::Node;

class SurpriseTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        m_data = std::filesystem::temp_directory_path() / ("bb_avatar_surprise_" + std::to_string(::getpid()));
        platform::PlatformOptions o;
        o.headless = true;
        o.width = 270;
        o.height = 480;
        o.dataDir = m_data;
        std::string error;
        m_platform = platform::createSdlPlatform(o, error);
        ASSERT_TRUE(m_platform) << error;
        m_engine = std::make_unique<engine::Engine>(*m_platform, BB_ASSET_DIR);
        auto catalogues = loadAvatarCatalogues(m_engine->assets());
        ASSERT_TRUE(catalogues.ok()) << catalogues.error().message;
        m_figure = std::make_unique<AvatarAssembly>(m_engine->assets(), std::move(*catalogues));
        m_figure->build(m_engine->screens().persistent().root().createChild("GO_Avatar"));
        m_figure->wearStartingParts();
    }
    void TearDown() override {
        m_figure.reset();
        m_engine.reset();
        m_platform.reset();
        std::filesystem::remove_all(m_data);
    }

    AvatarAssembly& figure() { return *m_figure; }
    engine::AssetStore& assets() { return m_engine->assets(); }
    /// A part drawn whole: shown, with a picture that exists and has a size.
    bool drawnWhole(const Node& layer) {
        const std::string& picture = layer.get<engine::Image>()->picture();
        return layer.activeInHierarchy() && layer.opacity() > 0 && m_engine->assets().pictureExists(picture) &&
               layer.size().x > 0 && layer.size().y > 0;
    }

private:
    std::filesystem::path m_data;
    std::unique_ptr<platform::Platform> m_platform;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<AvatarAssembly> m_figure;
};

TEST_F(SurpriseTest, NeverBareNorBrokenAndAlwaysWornExactly) {
    constexpr int kSeeds = 400;
    std::set<std::string> faces, hairs, poses;
    std::set<int> extraCounts;
    int hairExtensions = 0;
    std::set<std::string> hats;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(static_cast<std::uint32_t>(seed));
        figure().setMirror(seed % 2 == 0);
        const ASaveData look = surpriseLook(figure(), [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); });
        figure().loadFrom(look);

        // Every code is one the figure wears as given: reading the figure back gives the look.
        ASaveData back;
        figure().writeTo(back);
        ASSERT_EQ(back, look);
        EXPECT_EQ(look.bMirror, seed % 2 == 0) << "the mirror stays the child's";

        // The parts a figure always shows, and a mouth, drawn whole; the hair is never hooded.
        for (Category c : {Category::Eyebrows, Category::Eyes, Category::Mouth, Category::Face, Category::FrontHair,
                           Category::BackHair, Category::PoseI})
            EXPECT_TRUE(drawnWhole(figure().baseLayer(c))) << "category " << indexOf(c);
        EXPECT_FALSE(isHood(*look.sFace));

        // At most two small extras; what is worn is drawn whole.
        int extras = 0;
        for (Category c : {Category::FaceAdornment, Category::Earrings, Category::Glasses, Category::Hat}) {
            const Node& base = figure().baseLayer(c);
            if (!base.activeSelf()) continue;
            ++extras;
            EXPECT_TRUE(drawnWhole(base)) << "category " << indexOf(c);
        }
        EXPECT_LE(extras, 2);
        if (figure().baseLayer(Category::HairExtension).activeSelf()) {
            ++hairExtensions;
            EXPECT_TRUE(drawnWhole(figure().baseLayer(Category::HairExtension)));
        }

        // Colours from the palettes the tabs show; one eye colour; the hat matches the clothes,
        // whose pattern colours are the ones their pose was drawn with.
        for (auto [slot, index] : {std::pair{ColourSlot::Skin, look.iColorSkinIndex},
                                   std::pair{ColourSlot::Eye, look.iColorEyeIndex},
                                   std::pair{ColourSlot::Hair, look.iColorHairIndex},
                                   std::pair{ColourSlot::Pose, look.iColorPoseIndex}}) {
            EXPECT_GE(index, 0) << "colour " << indexOf(slot);
            EXPECT_LT(index, paletteChoices(figure(), paletteOf(slot))) << "colour " << indexOf(slot);
        }
        EXPECT_GE(look.iColorHairTIndex, -1);
        EXPECT_LT(look.iColorHairTIndex, paletteChoices(figure(), Palette::HairTint));
        EXPECT_EQ(look.iColorEyeOddIndex, -1);
        EXPECT_EQ(look.iColorHatIndex, look.iColorPoseIndex);
        const std::string pose = *look.sPose;
        const Category set = pose[0] == 'I' ? Category::PoseI : pose[0] == 'J' ? Category::PoseJ : Category::PoseK;
        EXPECT_EQ((std::pair{look.iColorPoseSIndex, look.iColorPoseTIndex}), figure().poseColoursOf(set, pose));

        faces.insert(*look.sFace);
        hairs.insert(*look.sHairFront);
        poses.insert(pose);
        extraCounts.insert(extras);
        hats.insert(*look.sHat);
    }
    // A surprise: the catalogues' variety shows up, extras come and go.
    EXPECT_GE(faces.size(), 6u);
    EXPECT_GE(hairs.size(), 10u);
    EXPECT_GE(poses.size(), 20u);
    EXPECT_EQ(extraCounts, (std::set<int>{0, 1, 2}));
    EXPECT_GT(hairExtensions, kSeeds / 4);
    EXPECT_LT(hairExtensions, kSeeds * 3 / 4);
    EXPECT_GE(hats.size(), 5u);
}

TEST_F(SurpriseTest, EmptyCataloguesGiveANewAvatarsLook) {
    // Without catalogues (a damaged install) the editor shows an empty figure; a surprise there
    // draws nothing from nowhere and leaves a new avatar's colours.
    const AvatarAssembly empty(assets(), std::vector<AvatarData>(kCategoryCount));
    const ASaveData look = surpriseLook(empty, [](int n) { return n - 1; });
    const ASaveData fresh;
    EXPECT_EQ(look.sFace, fresh.sFace);
    EXPECT_EQ(look.sPose, fresh.sPose);
    EXPECT_EQ(look.iColorSkinIndex, fresh.iColorSkinIndex);
    EXPECT_EQ(look.iColorPoseIndex, fresh.iColorPoseIndex);
    EXPECT_EQ(look.iColorHatIndex, fresh.iColorPoseIndex);
    for (const auto* extra : {&look.sFaceAdorment, &look.sEarring, &look.sGlass, &look.sHat})
        EXPECT_EQ(*extra, std::string(ASaveData::kNone));
}

} // namespace
} // namespace bb::avatar
