#pragma once
// Layout files: JSON descriptions of a screen's nodes and of templates (see README.md for the
// format). Reading and resolving templates is pure (safe on a worker thread); building nodes
// happens on the main thread.
#include "base/Result.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace bb::engine {

class AssetStore;
class Engine;
class Node;

struct LayoutDoc {
    std::string screen;         // the "screen" field (may be empty for templates)
    std::string background = "#000000";
    nlohmann::json nodes = nlohmann::json::array(); // NODE objects with templates already merged in
};

/// The templates of one screen, each read, parsed and resolved (its own templates merged in)
/// once, then copied for every use: a screen that uses a template a hundred times, or builds
/// it a hundred times from code, reads its file once. Not thread-safe: a screen's loader fills
/// it on its worker, then hands it to the main thread with the screen.
class TemplateCache {
public:
    /// The resolved template, read on first use; null (and `error` set) when it cannot be read.
    const nlohmann::json* get(const AssetStore& assets, const std::string& path, int depth, std::string& error);
    /// Template files read so far.
    int fileReads() const { return m_reads; }
    std::size_t size() const { return m_templates.size(); }

private:
    std::map<std::string, nlohmann::json, std::less<>> m_templates;
    int m_reads = 0;
};

namespace layout {

/// Reads "Screens/<name>.json" and merges every "template" reference (templates may nest).
/// With a cache, each template file is read once for the whole screen.
Result<LayoutDoc> readScreen(const AssetStore& assets, const std::string& screenName, TemplateCache* cache = nullptr);
/// Parses a layout document given as text (screens registered in code) and merges templates.
Result<LayoutDoc> parseScreen(const AssetStore& assets, const std::string& screenName, const std::string& jsonText,
                              TemplateCache* cache = nullptr);
/// Reads a template file ("Prefab/Image_Etc" -> Prefab/Image_Etc.json): its single root NODE, merged.
Result<nlohmann::json> readTemplate(const AssetStore& assets, const std::string& path, TemplateCache* cache = nullptr);
/// Replaces "template" references in a NODE (and below) by the template's content, this
/// object's keys overriding the template's; its children come after the template's children.
Status resolveTemplates(const AssetStore& assets, nlohmann::json& node, int depth = 0, TemplateCache* cache = nullptr);

/// Every picture name a NODE tree references (images, drop-down styles, frame-set frames).
void collectPictures(const AssetStore& assets, const nlohmann::json& node, std::set<std::string>& out);

/// Builds a node tree from a resolved NODE, creating the named controllers. Throws BindError
/// on a bad node (no name, unknown controller, wrong field types), naming `context`.
/// `assets` (optional) serves "nativeSize" images with their picture's size.
std::unique_ptr<Node> build(const nlohmann::json& node, const std::string& context, AssetStore* assets = nullptr);

} // namespace layout
} // namespace bb::engine
