#pragma once
// A picture drawn into its node's rectangle: simple, nine-slice, tiled or filled (progress bars).
#include "engine/Component.h"
#include "engine/PictureCache.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace bb::platform {
class Texture;
}

namespace bb::engine {

class Engine;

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
    /// The texture drawn, loading the named picture on first use; null when missing (or, for a
    /// picture from a source, while it is still being made).
    std::shared_ptr<platform::Texture> texture();

    // Pictures made off the interface thread (see PictureCache). The image draws nothing until
    // the picture arrives and shows it from the frame it arrives in; the texture is held only
    // while this image exists and draws it. Images with the same key share one picture.
    /// A picture whose PNG bytes `source` makes on a job worker (read a file, decode a
    /// record, take its Base64 text, ...).
    void setPictureSource(std::string key, PngSource source);
    /// A picture given as PNG bytes; only the bytes are kept while it is not drawn.
    void setPicturePng(std::string key, std::vector<std::uint8_t> png);
    /// A picture entry made elsewhere (a frame animation streaming its frames).
    void setPictureEntry(std::shared_ptr<PictureEntry> entry);
    /// The entry of a picture from a source, if it has one (null before it first drew).
    const PictureEntry* pictureEntry() const { return m_entry.get(); }
    /// The same entry, to show the same picture on another image (a copy of a scene object).
    std::shared_ptr<PictureEntry> sharedPictureEntry() const { return m_entry; }
    /// True when the picture from a source has arrived (or the image has a named picture or texture).
    bool pictureReady() const;
    /// Asks for the picture from a source, in the shape this image shows it, without drawing it
    /// (a list row about to scroll into view), so that it shows from the frame the row does.
    void prefetch();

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
    /// Fills the whole rectangle keeping the picture's aspect ratio, cutting what overflows
    /// equally from both sides (simple mode): backgrounds on a canvas of any shape.
    bool cover() const { return m_cover; }
    void setCover(bool on) { m_cover = on; }
    /// Sets the node's size to the picture's pixel size.
    void setNativeSize();
    /// Rounds the corners of a picture from a source (a thumbnail in a rounded frame) to this
    /// radius, a fraction of the picture's shorter side (0 keeps them square, 0.5 makes a
    /// square picture round). The picture is cut once, when it is made, so drawing costs nothing
    /// more; named pictures and textures set directly are drawn as they are. It applies to the
    /// pictures given after it is set (the layout sets it when the image is made).
    float cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(float fraction);

    /// Whether presses stop at this image.
    bool raycast() const { return m_raycast; }
    void setRaycast(bool on) { m_raycast = on; }
    bool raycastTarget() const override { return m_raycast; }

    void draw(DrawContext& ctx) override;

private:
    bool hasSource() const;
    void clearSource();
    /// Makes the entry drawn: the one given or made from the source, or its rounded form.
    void ensureEntry(Engine& engine);

    std::string m_picture;
    std::shared_ptr<platform::Texture> m_texture;
    std::string m_key;                    // picture from a source: its key
    PictureSource m_source;               // ... and its source, until the entry is made
    std::shared_ptr<PictureEntry> m_entry;
    std::string m_entryKey;               // the key of the entry given or made, before rounding
    bool m_shaped = false;                // m_entry has the shape m_cornerRadius asks for
    float m_cornerRadius = 0;
    bool m_looked = false; // the named picture was looked up (found or not)
    Color m_color = Color::white();
    ImageMode m_mode = ImageMode::Simple;
    std::array<float, 4> m_border{0, 0, 0, 0};
    float m_fill = 1;
    bool m_preserveAspect = false;
    bool m_cover = false;
    bool m_raycast = true;
};

} // namespace bb::engine
