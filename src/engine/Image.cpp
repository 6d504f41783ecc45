#include "engine/Image.h"

#include "engine/AssetStore.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace bb::engine {

void Image::setPicture(std::string name) {
    if (name == m_picture && !hasSource() && (m_texture || !m_looked)) return;
    clearSource();
    m_picture = std::move(name);
    m_texture.reset();
    m_looked = false;
}

void Image::setTexture(std::shared_ptr<platform::Texture> texture) {
    clearSource();
    m_texture = std::move(texture);
    m_picture.clear();
    m_looked = true;
}

bool Image::hasSource() const { return m_entry || m_source; }

void Image::clearSource() {
    m_key.clear();
    m_source = nullptr;
    m_entry.reset();
    m_entryKey.clear();
    m_shaped = false;
}

void Image::setCornerRadius(float fraction) { m_cornerRadius = std::clamp(fraction, 0.0f, 0.5f); }

void Image::ensureEntry(Engine& e) {
    // The entry is made on first use, so an image built outside the tree binds when it draws.
    if (!m_entry && m_source) {
        m_entry = e.pictures().entry(m_key, std::move(m_source));
        m_entryKey = m_key;
        m_source = nullptr;
    }
    if (m_shaped || !m_entry) return;
    m_shaped = true;
    if (m_entryKey.empty()) m_entryKey = m_entry->key();
    // Only the shaped entry is held, so the square picture is never kept beside it.
    if (m_cornerRadius > 0) {
        auto given = std::move(m_entry);
        m_entry = e.pictures().rounded(*given, m_cornerRadius);
    }
}

void Image::setPictureSource(std::string key, PngSource source) {
    if (m_entry && m_entryKey == key) return;
    setTexture(nullptr);
    m_key = std::move(key);
    m_source = decodingSource(std::move(source));
}

void Image::setPicturePng(std::string key, std::vector<std::uint8_t> png) {
    if (m_entry && m_entryKey == key) return;
    setTexture(nullptr);
    m_key = std::move(key);
    m_source = decodingSource(std::move(png));
}

void Image::setPictureEntry(std::shared_ptr<PictureEntry> entry) {
    if (entry && m_entry && entry->key() == m_entryKey) return;
    setTexture(nullptr);
    m_entry = std::move(entry);
    if (m_entry) m_entryKey = m_entry->key();
}

void Image::prefetch() {
    Engine* e = engineOrNull();
    if (!e || !hasSource()) return;
    ensureEntry(*e);
    e->pictures().prefetch(*m_entry);
}

bool Image::pictureReady() const {
    if (m_entry) return m_entry->ready();
    return !m_source;
}

std::shared_ptr<platform::Texture> Image::texture() {
    if (m_source || m_entry) {
        Engine* e = engineOrNull();
        if (!e) return nullptr;
        ensureEntry(*e);
        e->pictures().use(*m_entry);
        return m_entry->texture();
    }
    if (!m_looked && !m_picture.empty()) {
        if (Engine* e = engineOrNull()) {
            m_texture = e->assets().texture(m_picture);
            m_looked = true;
        }
    }
    return m_texture;
}

void Image::setFillAmount(float f) { m_fill = std::clamp(f, 0.0f, 1.0f); }

void Image::setNativeSize() {
    if (auto t = texture()) node().setSize({static_cast<float>(t->width()), static_cast<float>(t->height())});
}

void Image::draw(DrawContext& ctx) {
    CanvasRect r = ctx.rect();
    if (r.empty()) return;
    auto tex = texture();
    if (!tex) {
        // A picture from a source that has not arrived (or cannot be made) leaves its place
        // empty rather than flashing the missing-asset box.
        if (m_entry) return;
        if (!m_picture.empty()) {
            ctx.drawPlaceholder(r);
            return;
        }
        Color c = m_color * ctx.tint();
        c.a *= ctx.opacity();
        if (c.a > 0) {
            ctx.renderer().fillRect(ctx.mapping().toWindow(r), c);
            ctx.countDraw();
        }
        return;
    }
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const bool fx = ctx.mirroredX(), fy = ctx.mirroredY();
    switch (m_mode) {
    case ImageMode::Simple: {
        CanvasRect d = r;
        RectF src{};
        if (m_cover && tw > 0 && th > 0) {
            // The part of the picture with the rectangle's shape, taken from its middle.
            float s = std::max(r.width / tw, r.height / th);
            float sw = r.width / s, sh = r.height / s;
            src = {(tw - sw) / 2, (th - sh) / 2, sw, sh};
        } else if (m_preserveAspect && tw > 0 && th > 0) {
            float s = std::min(r.width / tw, r.height / th);
            d = {r.left + (r.width - tw * s) / 2, r.bottom + (r.height - th * s) / 2, tw * s, th * s};
        }
        ctx.drawTexture(*tex, d, m_color, src, fx, fy);
        break;
    }
    case ImageMode::Filled: {
        if (m_fill <= 0) break;
        // The fill grows from the left edge as seen on screen, mirrored or not.
        CanvasRect d{r.left, r.bottom, r.width * m_fill, r.height};
        RectF src{fx ? tw * (1 - m_fill) : 0, 0, tw * m_fill, th};
        ctx.drawTexture(*tex, d, m_color, src, fx, fy);
        break;
    }
    case ImageMode::Tiled: {
        Color c = m_color * ctx.tint();
        c.a *= ctx.opacity();
        if (c.a <= 0) break;
        float sc = ctx.mapping().scale() * std::abs(ctx.transform().scale.x);
        ctx.renderer().drawTiled(*tex, ctx.mapping().toWindow(r), sc, c);
        ctx.countDraw();
        break;
    }
    case ImageMode::Sliced: {
        // Border widths are picture pixels; on the canvas they follow the node's scale.
        float sx = std::abs(ctx.transform().scale.x), sy = std::abs(ctx.transform().scale.y);
        float bl = m_border[0], bb = m_border[1], br = m_border[2], bt = m_border[3];
        float dl = bl * sx, db = bb * sy, dr = br * sx, dt = bt * sy;
        // A rectangle smaller than its borders shrinks them in proportion.
        if (dl + dr > r.width && dl + dr > 0) {
            float k = r.width / (dl + dr);
            dl *= k;
            dr *= k;
        }
        if (db + dt > r.height && db + dt > 0) {
            float k = r.height / (db + dt);
            db *= k;
            dt *= k;
        }
        // Columns and rows of the source (x left to right, y top to bottom) and destination
        // (x left to right, y bottom to top on the canvas).
        float sxs[4] = {0, bl, tw - br, tw};
        float sys[4] = {0, bt, th - bb, th};
        float dxs[4] = {r.left, r.left + dl, r.right() - dr, r.right()};
        float dys[4] = {r.top(), r.top() - dt, r.bottom + db, r.bottom};
        // The nine pieces meet on whole window pixels; edges rounded piece by piece would leave
        // hairline gaps between them.
        const auto& map = ctx.mapping();
        for (float& x : dxs) x = map.toCanvas(Vec2{std::round(map.toWindow(Vec2{x, 0}).x), 0}).x;
        for (float& y : dys) y = map.toCanvas(Vec2{0, std::round(map.toWindow(Vec2{0, y}).y)}).y;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                RectF src{sxs[col], sys[row], sxs[col + 1] - sxs[col], sys[row + 1] - sys[row]};
                CanvasRect d{dxs[col], dys[row + 1], dxs[col + 1] - dxs[col], dys[row] - dys[row + 1]};
                if (src.w <= 0 || src.h <= 0 || d.width <= 0 || d.height <= 0) continue;
                ctx.drawTexture(*tex, d, m_color, src);
            }
        }
        break;
    }
    }
}

} // namespace bb::engine
