#pragma once
// A picture drawn into its node's rectangle: simple, nine-slice, tiled or filled (progress bars).
#include "engine/Component.h"

#include <array>
#include <memory>
#include <string>

namespace bb::platform {
class Texture;
}

namespace bb::engine {

enum class ImageMode { Simple, Sliced, Tiled, Filled };

class Image : public Component {
public:
    Image() = default;
    explicit Image(std::string picture) : m_picture(std::move(picture)) {}

    /// The picture by asset name ("Main/STAR_L"); empty draws a plain tinted box.
    const std::string& picture() const { return m_picture; }
    void setPicture(std::string name);
    /// A texture set directly (pictures made at run time); replaces the named picture.
    void setTexture(std::shared_ptr<platform::Texture> texture);
    /// The texture drawn, loading the named picture on first use; null when missing.
    std::shared_ptr<platform::Texture> texture();

    /// Multiplies the picture's colour and alpha.
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }

    ImageMode mode() const { return m_mode; }
    void setMode(ImageMode m) { m_mode = m; }
    /// Nine-slice border in picture pixels: left, bottom, right, top.
    void setBorder(float left, float bottom, float right, float top) { m_border = {left, bottom, right, top}; }
    const std::array<float, 4>& border() const { return m_border; }
    /// Filled mode: the fraction 0..1 shown from the left.
    float fillAmount() const { return m_fill; }
    void setFillAmount(float f);
    /// Keeps the picture's aspect ratio inside the rectangle (simple mode).
    bool preserveAspect() const { return m_preserveAspect; }
    void setPreserveAspect(bool on) { m_preserveAspect = on; }
    /// Sets the node's size to the picture's pixel size.
    void setNativeSize();

    /// Whether presses stop at this image.
    bool raycast() const { return m_raycast; }
    void setRaycast(bool on) { m_raycast = on; }
    bool raycastTarget() const override { return m_raycast; }

    void draw(DrawContext& ctx) override;

private:
    std::string m_picture;
    std::shared_ptr<platform::Texture> m_texture;
    bool m_looked = false; // the named picture was looked up (found or not)
    Color m_color = Color::white();
    ImageMode m_mode = ImageMode::Simple;
    std::array<float, 4> m_border{0, 0, 0, 0};
    float m_fill = 1;
    bool m_preserveAspect = false;
    bool m_raycast = true;
};

} // namespace bb::engine
