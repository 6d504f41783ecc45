#pragma once
// Shapes cut into pictures once, when they are made, so drawing them costs nothing more; and the
// shapes pictures show, so that a press finds the picture under the finger rather than its box.
#include "base/Geometry.h"
#include "base/Picture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bb::engine {

class AssetStore;
class Node;

/// Makes the picture's corners transparent outside quarter circles of `radius` pixels (at most
/// half the shorter side), with a soft one-pixel edge; the rest of the picture is unchanged.
void roundCorners(Picture& picture, float radius);

/// Where a picture shows: a grid of cells kCell pixels on a side, each solid when a pixel in it
/// is more than faintly opaque. A 300-pixel item takes 75 × 75 bytes.
class AlphaShape {
public:
    static constexpr int kCell = 4;
    static constexpr std::uint8_t kSolidAlpha = 40;
    explicit AlphaShape(const Picture& picture);
    /// The picture at (u, v), fractions of its width and height from its top-left; nothing
    /// outside 0 .. 1.
    bool solidAt(float u, float v) const;

private:
    int m_columns = 0, m_rows = 0;
    std::vector<std::uint8_t> m_solid;
};

/// The shapes of named pictures, each made when first asked for (the picture's file decoded
/// once more) and kept.
class PictureShapes {
public:
    explicit PictureShapes(AssetStore& assets) : m_assets(assets) {}
    /// The shape of a named picture; null when it cannot be read.
    const AlphaShape* shape(std::string_view picture);
    /// True when the node's picture shows within `reach` canvas units of a canvas point, as the
    /// node is sized, turned and mirrored. A node whose picture has no known shape (none, one
    /// made at run time such as an avatar's, or one drawn other than whole into its rectangle)
    /// shows wherever its rectangle is.
    bool shows(const Node& node, Vec2 canvas, float reach);

private:
    AssetStore& m_assets;
    std::map<std::string, std::unique_ptr<AlphaShape>, std::less<>> m_shapes;
};

} // namespace bb::engine
