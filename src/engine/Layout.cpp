/*
 * Turns JSON layouts into node trees in two stages. The first works on JSON alone: readScreen and
 * parseScreen both pass through docFromJson, which has resolveTemplates replace each "template"
 * reference by merged content, and TemplateCache::get and resolveTemplates call each other for
 * templates inside templates. The second stage, build, creates a Node for each JSON object and
 * adds its parts. It does not look at "template" keys, so the JSON must be resolved first. The
 * first stage reports trouble through returned errors, the second by throwing BindError.
 */
#include "engine/Layout.h"

#include "engine/AssetStore.h"
#include "engine/Button.h"
#include "engine/Controller.h"
#include "engine/Dropdown.h"
#include "engine/FrameAnimation.h"
#include "engine/HitArea.h"
#include "engine/Image.h"
#include "engine/ListView.h"
#include "engine/Node.h"
#include "engine/ClipArea.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "platform/Renderer.h"

namespace bb::engine::layout {

using nlohmann::json;

namespace {

// Counts templates inside templates, not levels of children. A screen's own node is at depth 0 and
// the template it names is resolved at depth 1, so a chain of 16 templates passes and the 17th is
// refused.
constexpr int kMaxTemplateDepth = 16;

// Keys whose values are objects describing a part; an instance's part object is merged key by
// key over the template's, so an instance can change one setting and keep the rest.
bool isPartKey(const std::string& key) {
    return key == "image" || key == "text" || key == "button" || key == "slider" || key == "dropdown" ||
           key == "scroll" || key == "input" || key == "animation" || key == "hitArea" || key == "list";
}

} // namespace

} // namespace bb::engine::layout

namespace bb::engine {

// Reads and resolves a template on first use and hands out a pointer into the map. Later
// insertions leave that pointer valid, because a std::map does not move its elements. A failure
// stores nothing, so the next request for the same path tries the file again.
const nlohmann::json* TemplateCache::get(const AssetStore& assets, const std::string& path, int depth,
                                         std::string& error) {
    if (auto it = m_templates.find(path); it != m_templates.end()) return &it->second;
    // Counted before the read, so a read that fails is counted too.
    ++m_reads;
    auto tpl = assets.readJson(path);
    if (!tpl) {
        error = tpl.error().message;
        return nullptr;
    }
    nlohmann::json resolved = std::move(*tpl);
    // May come back into get() for templates named inside this one. The entry is stored after this
    // succeeds, so a template that includes itself does not find a half-resolved copy; it recurses
    // until the depth limit stops it.
    auto s = layout::resolveTemplates(assets, resolved, depth + 1, this);
    if (!s) {
        error = s.error().message;
        return nullptr;
    }
    return &m_templates.emplace(path, std::move(resolved)).first->second;
}

} // namespace bb::engine

namespace bb::engine::layout {

// Works in place and from the bottom up: the node's own children are resolved first, then its
// template is fetched already resolved, then the two are merged. No second pass over the result is
// needed. On an error the node may be left partly resolved, so callers drop it.
Status resolveTemplates(const AssetStore& assets, json& node, int depth, TemplateCache* cache) {
    if (!node.is_object()) return Error{"a node is not a JSON object"};
    if (depth > kMaxTemplateDepth) return Error{"templates nest too deep (a template that includes itself?)"};
    if (node.contains("children")) {
        if (!node["children"].is_array()) return Error{"\"children\" of a node is not an array"};
        for (auto& c : node["children"]) {
            // Children keep their parent's depth, so a deep tree without templates does not come
            // near the limit.
            auto s = resolveTemplates(assets, c, depth, cache);
            if (!s) return s;
        }
    }
    if (!node.contains("template")) return okStatus();
    if (!node["template"].is_string()) return Error{"\"template\" is not a string"};
    std::string path = node["template"].get<std::string>();
    json merged;
    if (cache) {
        std::string error;
        const json* resolved = cache->get(assets, path, depth, error);
        if (!resolved) return Error{"template \"" + path + "\": " + error};
        merged = *resolved; // a copy: the instance's keys are merged into it below
    } else {
        auto tpl = assets.readJson(path);
        if (!tpl) return Error{"template \"" + path + "\": " + tpl.error().message};
        merged = std::move(*tpl);
        // Without a cache the file is read and resolved again for every reference to it. The depth
        // grows by one here, just as it does inside TemplateCache::get.
        auto s = resolveTemplates(assets, merged, depth + 1);
        if (!s) return Error{"template \"" + path + "\": " + s.error().message};
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        // The reference has been served. Leaving it out means that the merged node carries no
        // "template" key, also when the template's root named a template of its own.
        if (key == "template") continue;
        if (key == "children") {
            if (!merged.contains("children")) merged["children"] = json::array();
            // Children are appended, not matched by name: a template with children A and B and an
            // instance with B give A, B, B. Both lists were checked to be arrays when their owners
            // were resolved.
            for (const auto& c : it.value()) merged["children"].push_back(c);
        } else if (isPartKey(key) && it.value().is_object() && merged.contains(key) && merged[key].is_object()) {
            // Merges one level deep. A template text of {"text": "Play", "size": 40} with an
            // instance text of {"size": 30} gives {"text": "Play", "size": 30}. An array inside a
            // part, such as a border, is replaced as a whole.
            merged[key].update(it.value());
        } else {
            // Plain settings such as "pos" replace the template's value outright. So does a part
            // that is an object on just one of the two sides.
            merged[key] = it.value();
        }
    }
    // Replaces the node after the loop, since the loop reads the instance's keys from it.
    node = std::move(merged);
    return okStatus();
}

// Returns a copy even when the cache holds the template, so the caller may change the result
// without touching later uses.
Result<json> readTemplate(const AssetStore& assets, const std::string& path, TemplateCache* cache) {
    if (cache) {
        std::string error;
        const json* resolved = cache->get(assets, path, 0, error);
        if (!resolved) return Error{"template \"" + path + "\": " + error};
        return *resolved;
    }
    auto j = assets.readJson(path);
    if (!j) return j.error();
    json node = std::move(*j);
    auto s = resolveTemplates(assets, node);
    if (!s) return Error{"template \"" + path + "\": " + s.error().message};
    return node;
}

// The shared path for screens from files and from text. It takes the JSON by value so that the
// node array can be moved out of it. Missing "nodes" give an empty screen, a background that is
// not a string leaves the default in place, and the first node that fails to resolve fails the
// whole screen.
static Result<LayoutDoc> docFromJson(const AssetStore& assets, const std::string& screenName, json j,
                                     TemplateCache* cache) {
    if (!j.is_object()) return Error{"screen \"" + screenName + "\": the layout is not a JSON object"};
    LayoutDoc doc;
    // The name the screen was asked for stands in when the document does not give one.
    doc.screen = j.value("screen", screenName);
    if (j.contains("background") && j["background"].is_string()) doc.background = j["background"].get<std::string>();
    if (j.contains("nodes")) {
        if (!j["nodes"].is_array()) return Error{"screen \"" + screenName + "\": \"nodes\" is not an array"};
        doc.nodes = std::move(j["nodes"]);
    }
    for (auto& n : doc.nodes) {
        auto s = resolveTemplates(assets, n, 0, cache);
        if (!s) return Error{"screen \"" + screenName + "\": " + s.error().message};
    }
    return doc;
}

Result<LayoutDoc> readScreen(const AssetStore& assets, const std::string& screenName, TemplateCache* cache) {
    auto j = assets.readJson("Screens/" + screenName);
    if (!j) return Error{"screen \"" + screenName + "\": " + j.error().message};
    return docFromJson(assets, screenName, std::move(*j), cache);
}

Result<LayoutDoc> parseScreen(const AssetStore& assets, const std::string& screenName, const std::string& jsonText,
                              TemplateCache* cache) {
    // json::parse throws on malformed text. The catch turns that into a returned error, as callers
    // of this stage expect.
    try {
        return docFromJson(assets, screenName, json::parse(jsonText), cache);
    } catch (const json::exception& e) {
        return Error{"screen \"" + screenName + "\": the layout is not valid JSON: " + e.what()};
    }
}

// Adds to `out` without clearing it, so one set can gather the pictures of several nodes, with
// duplicates falling together. It expects a resolved node: pictures that sit in a template not yet
// merged would be missed.
void collectPictures(const AssetStore& assets, const json& node, std::set<std::string>& out) {
    if (!node.is_object()) return;
    // Gives an empty string for a missing key or a value of another type, and the callers below
    // skip empty names. Bad fields are thus passed over here and left for build to report.
    auto str = [](const json& o, const char* key) -> std::string {
        if (o.is_object() && o.contains(key) && o[key].is_string()) return o[key].get<std::string>();
        return {};
    };
    if (node.contains("image")) {
        if (auto p = str(node["image"], "picture"); !p.empty()) out.insert(p);
    }
    if (node.contains("dropdown")) {
        if (auto p = str(node["dropdown"], "listPicture"); !p.empty()) out.insert(p);
        if (auto p = str(node["dropdown"], "highlightPicture"); !p.empty()) out.insert(p);
    }
    // A streamed animation decodes its frames a few at a time while it plays, not with the screen.
    if (node.contains("animation") && !node["animation"].value("stream", false)) {
        if (auto f = str(node["animation"], "frames"); !f.empty()) {
            // A frame set that cannot be had adds no pictures and does not stop the walk.
            if (auto set = assets.frameSet(f))
                for (const auto& p : set->frames) out.insert(p);
        }
    }
    if (node.contains("children") && node["children"].is_array())
        for (const auto& c : node["children"]) collectPictures(assets, c, out);
}

namespace {

// Entries after the second are ignored, so [3, 4, 5] gives (3, 4). Fewer than two entries, or a
// value that is not an array, throws.
Vec2 vec2(const json& j, Vec2 fallback) {
    if (!j.is_array() || j.size() < 2) throw BindError("expected an array of two numbers, got " + j.dump());
    (void)fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}

Color color(const json& j) {
    Color c;
    if (!j.is_string() || !parseHtmlColor(j.get<std::string>().c_str(), c))
        throw BindError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
    return c;
}

// Accepts both spellings of centre. An unknown word throws, so that a typing mistake names its
// node in the error and does not quietly become a default.
platform::TextAlign align(const std::string& s) {
    if (s == "left") return platform::TextAlign::Left;
    if (s == "right") return platform::TextAlign::Right;
    if (s == "center" || s == "centre") return platform::TextAlign::Center;
    throw BindError("unknown text alignment \"" + s + "\"");
}

ImageMode mode(const std::string& s) {
    if (s == "simple") return ImageMode::Simple;
    if (s == "sliced") return ImageMode::Sliced;
    if (s == "tiled") return ImageMode::Tiled;
    if (s == "filled") return ImageMode::Filled;
    throw BindError("unknown image mode \"" + s + "\"");
}

// Settings without a key are left as the Image part has them, so just the keys that are present
// call a setter.
void buildImage(Node& n, const json& j, AssetStore* assets) {
    auto& img = n.add<Image>(j.value("picture", std::string()));
    if (j.contains("color")) img.setColor(color(j["color"]));
    if (j.contains("mode")) img.setMode(mode(j["mode"].get<std::string>()));
    if (j.contains("border")) {
        const json& b = j["border"];
        // One number is used for all four sides: 12 means 12 left, bottom, right and top. An array
        // must give all four, in that order.
        if (b.is_number()) {
            float v = b.get<float>();
            img.setBorder(v, v, v, v);
        } else if (b.is_array() && b.size() == 4) {
            img.setBorder(b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>());
        } else {
            throw BindError("\"border\" is a number or [left, bottom, right, top]");
        }
    }
    if (j.contains("fill")) img.setFillAmount(j["fill"].get<float>());
    if (j.contains("raycast")) img.setRaycast(j["raycast"].get<bool>());
    if (j.contains("preserveAspect")) img.setPreserveAspect(j["preserveAspect"].get<bool>());
    if (j.contains("cover")) img.setCover(j["cover"].get<bool>());
    if (j.contains("cornerRadius")) img.setCornerRadius(j["cornerRadius"].get<float>());
    // Runs after buildNode has applied "size" and therefore wins over it. Without an asset store,
    // a picture name or a texture, the earlier size stays. Children are already attached by now,
    // but stretched ones still follow, because Node::size works from the parent's size at the time
    // of asking.
    if (j.value("nativeSize", false) && assets && !img.picture().empty()) {
        if (auto tex = assets->texture(img.picture()))
            n.setSize({static_cast<float>(tex->width()), static_cast<float>(tex->height())});
    }
}

void buildText(Node& n, const json& j) {
    auto& t = n.add<Text>(j.value("text", std::string()));
    if (j.contains("size")) t.setFontSize(j["size"].get<float>());
    if (j.contains("color")) t.setColor(color(j["color"]));
    if (j.contains("bold")) t.setBold(j["bold"].get<bool>());
    if (j.contains("align")) t.setAlignment(align(j["align"].get<std::string>()));
    if (j.contains("wrap")) t.setWrap(j["wrap"].get<bool>());
    if (j.contains("ellipsis")) t.setEllipsis(j["ellipsis"].get<bool>());
    // The outline width, 3 by default, is read only together with an outline colour.
    if (j.contains("outline")) t.setOutline(color(j["outline"]), j.value("outlineWidth", 3.0f));
}

// Builds one node and, by recursion, everything below it. The unique_ptr holds the partial tree,
// so a throw from any step frees what was built so far.
std::unique_ptr<Node> buildNode(const json& j, const std::string& context, AssetStore* assets) {
    if (!j.is_object()) throw BindError(context + ": a node is not a JSON object");
    // Without a name the error can't say which node is meant, so it quotes the first 120
    // characters of the node's JSON.
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        throw BindError(context + ": a node has no name: " + j.dump().substr(0, 120));
    std::string name = j["name"].get<std::string>();
    auto node = std::make_unique<Node>(name);
    Node& n = *node;
    try {
        if (j.contains("tag")) n.setTag(j["tag"].get<std::string>());
        if (j.contains("active")) n.setActive(j["active"].get<bool>());
        if (j.contains("pos")) {
            const json& p = j["pos"];
            if (!p.is_array() || p.size() < 2) throw BindError("\"pos\" is [x, y] or [x, y, z]");
            // A position of two numbers gets z = 0.
            n.setPosition(Vec3{p[0].get<float>(), p[1].get<float>(), p.size() > 2 ? p[2].get<float>() : 0.0f});
        }
        if (j.contains("scale")) n.setScale(vec2(j["scale"], {1, 1}));
        if (j.contains("size")) n.setSize(vec2(j["size"], {100, 100}));
        if (j.contains("anchor")) n.setAnchor(vec2(j["anchor"], {0.5f, 0.5f}));
        if (j.contains("pivot")) n.setPivot(vec2(j["pivot"], {0.5f, 0.5f}));
        if (j.contains("stretch")) {
            const json& s = j["stretch"];
            // A boolean switches both axes on or off. An array of four insets switches both on and
            // sets the distances from the parent's edges.
            if (s.is_boolean()) {
                n.setStretch(s.get<bool>());
            } else if (s.is_array() && s.size() == 4) {
                n.setStretch(true, s[0].get<float>(), s[1].get<float>(), s[2].get<float>(), s[3].get<float>());
            } else {
                throw BindError("\"stretch\" is true or [left, bottom, right, top]");
            }
        }
        // Read after "stretch", so a single axis can be changed afterwards: "stretch": true with
        // "stretchX": false stretches the height alone.
        for (const char* axis : {"stretchX", "stretchY"}) {
            if (!j.contains(axis)) continue;
            const json& s = j[axis];
            float a = 0, b = 0;
            if (s.is_array() && s.size() == 2) {
                a = s[0].get<float>();
                b = s[1].get<float>();
            } else if (!s.is_boolean()) {
                throw BindError(std::string("\"") + axis + "\" is true or two insets");
            }
            // An array of insets implies on. A boolean gives its own value and leaves both insets
            // at 0.
            bool on = !s.is_boolean() || s.get<bool>();
            // Index 7 is the last letter of "stretchX" and "stretchY", the one place where the two
            // keys differ.
            if (axis[7] == 'X')
                n.setStretchX(on, a, b);
            else
                n.setStretchY(on, a, b);
        }
        if (j.contains("opacity")) n.setOpacity(j["opacity"].get<float>());
        if (j.contains("hitPadding")) {
            const json& h = j["hitPadding"];
            if (h.is_number()) {
                const float v = h.get<float>();
                n.setHitPadding(v, v, v, v);
            } else if (h.is_array() && h.size() == 2) {
                // Two numbers are for x and y, each used on both sides: [10, 20] pads 10 left and
                // right and 20 bottom and top.
                n.setHitPadding(h[0].get<float>(), h[1].get<float>(), h[0].get<float>(), h[1].get<float>());
            } else if (h.is_array() && h.size() == 4) {
                n.setHitPadding(h[0].get<float>(), h[1].get<float>(), h[2].get<float>(), h[3].get<float>());
            } else {
                throw BindError("\"hitPadding\" is a number, [x, y] or [left, bottom, right, top]");
            }
        }

        // Children first: parts such as sliders and drop-downs look up their child nodes.
        if (j.contains("children")) {
            // The quiet form links the child without sending onShow. A child's parts and
            // controller exist before its parent's parts do, so they can't rely on those while
            // being created.
            for (const auto& c : j["children"]) n.addChildQuiet(buildNode(c, context, assets));
        }

        // Parts are added in a fixed order, whatever the order of keys in the JSON.
        // Node::notifyActivation later walks a node's parts in the order in which they were added.
        if (j.contains("image")) buildImage(n, j["image"], assets);
        if (j.contains("text")) buildText(n, j["text"]);
        if (j.contains("button")) {
            const json& b = j["button"];
            std::optional<int> arg;
            // A null counts as no argument. An instance can therefore write "arg": null to drop
            // the argument its template gives.
            if (b.contains("arg") && !b["arg"].is_null()) arg = b["arg"].get<int>();
            n.add<Button>(b.value("onClick", std::string()), arg);
        }
        if (j.contains("slider")) {
            const json& s = j["slider"];
            auto& sl = n.add<Slider>(s.value("fill", std::string("Fill")), s.value("knob", std::string("Knob")));
            // The range is set before the value. With no settings the slider runs from 0 to 1 and
            // starts at 1.
            sl.setRange(s.value("min", 0.0f), s.value("max", 1.0f));
            sl.setHandler(s.value("onChanged", std::string()));
            sl.setValue(s.value("value", 1.0f), false);
        }
        if (j.contains("dropdown")) {
            const json& d = j["dropdown"];
            auto& dd = n.add<Dropdown>();
            // The style is filled in completely and handed over in one call; missing keys get the
            // defaults given here.
            DropdownStyle st;
            st.listPicture = d.value("listPicture", std::string());
            st.listBorder = d.value("listBorder", 0.0f);
            st.rowHeight = d.value("rowHeight", 96.0f);
            st.visibleRows = d.value("visibleRows", 6);
            st.highlightPicture = d.value("highlightPicture", std::string());
            st.textSize = d.value("textSize", 44.0f);
            if (d.contains("textColor")) st.textColor = color(d["textColor"]);
            st.boundsNode = d.value("bounds", std::string());
            if (d.contains("scrollBarColor")) st.scrollBarColor = color(d["scrollBarColor"]);
            dd.setStyle(st);
            dd.setCaption(d.value("caption", std::string("Label")));
            dd.setHandler(d.value("onChanged", std::string()));
            // Options go in before the value, which is an index that defaults to 0, so the list is
            // there when the value is set.
            if (d.contains("options")) dd.setOptions(d["options"].get<std::vector<std::string>>());
            dd.setValueWithoutNotify(d.value("value", 0));
        }
        if (j.contains("scroll")) {
            const json& s = j["scroll"];
            auto& sv = n.add<ScrollView>(s.value("content", std::string("Content")));
            sv.setDirections(s.value("vertical", true), s.value("horizontal", false));
        }
        // Comes after the scroll part because a ListView works on a scroll view. The key's
        // presence is enough and its value is not read, whereas "clip" must be true.
        if (j.contains("list")) n.add<ListView>();
        if (j.value("clip", false)) n.add<ClipArea>();
        if (j.contains("input")) {
            const json& t = j["input"];
            auto& in = n.add<TextInput>();
            in.setPlaceholder(t.value("placeholder", std::string()));
            in.setCharacterLimit(t.value("charLimit", 0));
            in.setHandler(t.value("onEndEdit", std::string()));
            Color c = Color::black();
            if (t.contains("textColor")) c = color(t["textColor"]);
            in.setTextStyle(t.value("textSize", 44.0f), c);
            in.setPadding(t.value("padding", 0.0f));
            in.setEllipsis(t.value("ellipsis", false));
            // Words other than "center" and "right" give left here without an error, unlike
            // align(), which throws. The local name hides that function within this block.
            const std::string align = t.value("align", std::string("left"));
            in.setAlignment(align == "center" ? platform::TextAlign::Center
                            : align == "right" ? platform::TextAlign::Right
                                               : platform::TextAlign::Left);
            if (t.contains("text")) in.setText(t["text"].get<std::string>());
        }
        if (j.contains("animation")) {
            const json& a = j["animation"];
            // An animation comes with an Image on the same node. One made by the "image" key is
            // used as it is; one added here has raycast switched off.
            if (!n.get<Image>()) n.add<Image>().setRaycast(false);
            auto& anim = n.add<FrameAnimation>(a.value("frames", std::string()));
            anim.setPlayOnStart(a.value("playOnStart", false));
            anim.setHandler(a.value("onFinished", std::string()));
            anim.setStreaming(a.value("stream", false));
        }
        if (j.contains("hitArea")) {
            const json& h = j["hitArea"];
            auto& hit = n.add<HitArea>();
            // An offset is read only together with a size. Without a size the HitArea keeps its
            // own box.
            if (h.contains("size")) hit.setBox(vec2(h["size"], {}), h.contains("offset") ? vec2(h["offset"], {}) : Vec2{});
        }
        // Added last, when the node's children and its other parts are in place for the controller
        // to find.
        if (j.contains("controller")) {
            std::string cname = j["controller"].get<std::string>();
            auto c = ControllerRegistry::create(cname);
            if (!c) throw BindError("names controller \"" + cname + "\", which is not registered");
            n.addComponent(std::move(c));
        }
    } catch (const BindError& e) {
        std::string msg = e.what();
        // An error from a node below already starts with the context and names that node. Passing
        // it on unchanged keeps the message short: a fault in "Ok" inside "Panel" names "Ok" and
        // does not collect each ancestor on the way up.
        if (msg.rfind(context, 0) == 0) throw;
        throw BindError(context + ": node \"" + name + "\": " + msg);
    } catch (const json::exception& e) {
        // The typed reads above throw json exceptions on a wrong type, for example a string where
        // "active" needs a boolean. Turning them into BindError gives callers one exception type
        // for bad fields, with the node named.
        throw BindError(context + ": node \"" + name + "\": " + e.what());
    }
    return node;
}

} // namespace

std::unique_ptr<Node> build(const json& node, const std::string& context, AssetStore* assets) {
    return buildNode(node, context, assets);
}

} // namespace bb::engine::layout
