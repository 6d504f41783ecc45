#!/usr/bin/env python3
"""Writes the controllers' typed views from the layouts generate.py makes.

    views.py --out DIR --levels docs/architecture.md   writes DIR/views/<folder>/<View>.h and .cpp
    views.py --list                                    prints those files, one a line (for CMake)

A view is what a controller knows of its screen, generated from the very layout the screen loads:

- a field for every node of the controller's region, named as the node and typed by what it is
  (see `field_type`); the region is the controller's subtree, without the subtrees of the
  controllers below it (their nodes are theirs; their own node is a field typed as that
  controller). A name that repeats inside a region is left out (the comment says so); numbered
  names (GO_Star0 ... GO_Star11) are also gathered into an array named after their stem;
- an interface `Handlers` with one pure virtual function per handler label the region's buttons,
  sliders, drop-downs, fields and animations use (and those of the row templates the controller
  fills the region with, `hosts`), so a controller that binds the view and lacks a handler does not
  compile, and a label can never be misspelt in code;
- `bind(owner, handlers)`, which finds every node at its exact path below the controller's node,
  reports all that are missing in one engine::BindError, and registers each handler under its label.

Each row template a controller hosts gets a *row view* beside the controller's view
(`Prefab/Scroll_Scene` -> `views::ScrollSceneRow`): a field for every node of one row, its
template's name, and `bind(owner, row)`, which finds them below a row the controller made. The
rows' handlers stay in the controller's view: the labels are registered once, on the controller.

A controller reaches nodes outside its subtree only through its view's `outside` names, looked up
on the screen by name. Node names and handler labels stay exactly the layouts' (scripts and tests
use them).

Only files whose text changes are written, so an edit to one screen recompiles only the views it
changes. The table below says which controller class each layout name makes, where its header
lives, and what its view holds beyond its region.
"""
import argparse
import os
import re
import sys

# The generators' folders stay as committed: no byte-code beside them.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)


class Controller:
    """A controller a layout can name: its C++ class, its header (whose folder is the view's), the
    view it binds (None for none), the row templates it instantiates into its region (`hosts`),
    the nodes it needs from elsewhere on its screen (`outside`, by name; optional ones end in '?'),
    and the type it is known by from a folder that may not include its header (`seen_as`)."""

    def __init__(self, cls, header, view="", hosts=(), outside=(), seen_as=None, window=False):
        self.cls = cls
        self.header = header
        self.folder = header.split("/")[0]
        self.view = (cls.split("::")[-1].replace("Controller", "") + "View") if view == "" else view
        self.hosts = list(hosts)
        self.outside = list(outside)
        self.seen_as = seen_as
        self.window = window


WINDOW_BASE = ("bb::core::WindowController", "core/WindowController.h")

CONTROLLERS = {
    "Singleton": Controller("bb::core::Singleton", "core/Singleton.h", view=None),
    "SoundsController": Controller("bb::core::SoundsController", "core/SoundsController.h", view=None),
    "IntroController": Controller("bb::shell::IntroController", "shell/IntroController.h"),
    "MenuController": Controller("bb::shell::MenuController", "shell/MenuController.h"),
    "LoadingController": Controller("bb::shell::LoadingController", "shell/LoadingController.h"),
    "ReviewController": Controller("bb::shell::ReviewController", "shell/ReviewController.h", window=True),
    "DraftQuestionController": Controller("bb::drafts::DraftQuestionController", "drafts/DraftQuestionController.h",
                                          window=True),
    "SettingController": Controller("bb::windows::SettingController", "windows/SettingController.h", window=True),
    "MoreAppsController": Controller("bb::windows::MoreAppsController", "windows/MoreAppsController.h",
                                     window=True),
    # The three books share one view, which their base class binds.
    "ATutorialController": Controller("bb::tutorial::ATutorialController", "tutorial/ATutorialController.h",
                                      view="TutorialView", window=True),
    "STutorialController": Controller("bb::tutorial::STutorialController", "tutorial/STutorialController.h",
                                      view="TutorialView", window=True),
    "MTutorialController": Controller("bb::tutorial::MTutorialController", "tutorial/MTutorialController.h",
                                      view="TutorialView", window=True),
    "AvatarController": Controller("bb::avatar::AvatarController", "avatar/AvatarController.h"),
    "AInfoController": Controller("bb::avatar::AInfoController", "avatar/AInfoController.h", window=True),
    "SceneController": Controller("bb::scene::SceneController", "scene/SceneController.h"),
    # The save/load window, a peer, knows the editor's message window by what it shows for it.
    "SInfoController": Controller("bb::scene::SInfoController", "scene/SInfoController.h", window=True,
                                  seen_as=("bb::composition::SceneMessages", "composition/SceneMessages.h")),
    "AvatarStripController": Controller("bb::scene::AvatarStripController", "scene/AvatarStripController.h",
                                        hosts=["Prefab/Scroll_Avatar"]),
    "Trash": Controller("bb::scene::Trash", "scene/Trash.h", view="TrashView"),
    # The scene editor knows the save/load window as a window only: storage is its peer.
    "SSaveLoadController": Controller("bb::storage::SSaveLoadController", "storage/SSaveLoadController.h",
                                      hosts=["Prefab/Scroll_Scene"], outside=["GO_WindowInfo"],
                                      seen_as=WINDOW_BASE, window=True),
    "StudioController": Controller("bb::studio::StudioController", "studio/StudioController.h",
                                   hosts=["Prefab/Scroll_Movie"]),
    # The movie editor tells the child through the studio's message window beside it.
    "EditController": Controller("bb::studio::EditController", "studio/EditController.h",
                                 hosts=["Prefab/Scroll_SData", "Prefab/Scroll_Frame"], outside=["GO_WindowInfo"],
                                 window=True),
    "MInfoController": Controller("bb::studio::MInfoController", "studio/MInfoController.h", window=True),
    # The grids build their rows themselves; the rows' buttons belong to the rows.
    "ScrollerController": Controller("bb::widgets::ScrollerController", "widgets/ScrollerController.h", view=None),
    "ButtonView": Controller("bb::widgets::ButtonView", "widgets/ButtonView.h", view=None),
    "ButtonItem": Controller("bb::widgets::ButtonItem", "widgets/ButtonItem.h", view=None),
}


class PartView:
    """A view of the nodes a base class binds for every controller derived from it: only the
    `nodes` named (each present in every layout of those controllers) and the `outside` ones."""

    def __init__(self, name, folder, of, nodes, outside=(), doc=""):
        self.name, self.folder, self.of, self.nodes, self.outside, self.doc = name, folder, of, nodes, outside, doc


PART_VIEWS = [
    PartView("WindowFrameView", "core", [n for n, c in CONTROLLERS.items() if c.window],
             ["GO_Panel", "GO_Window"], ["GO_Sounds?"],
             "The frame every window has: its dimming panel, the window itself, and the screen's sound "
             "player (a window shown where there is none stays silent)."),
    PartView("MessageFrameView", "core", ["AInfoController", "SInfoController", "MInfoController"],
             ["GO_Window/Txt_Info"], (),
             "The message windows' text; their answers are the other children of the window."),
]

# How a node's name prefix says what the view gives for it, when the node has that part.
PREFIX_PARTS = [
    ("Txt_", "text", "bb::engine::Text", "engine/Text.h"),
    ("IF_", "input", "bb::engine::TextInput", "engine/TextInput.h"),
    ("Img_", "image", "bb::engine::Image", "engine/Image.h"),
    ("Sli_", "slider", "bb::engine::Slider", "engine/Slider.h"),
    ("S_", "slider", "bb::engine::Slider", "engine/Slider.h"),
    ("D_", "dropdown", "bb::engine::Dropdown", "engine/Dropdown.h"),
    ("SR_", "scroll", "bb::engine::ScrollView", "engine/ScrollView.h"),
]
NODE = ("bb::engine::Node", "engine/Node.h")
IDENTIFIER = re.compile(r"^[A-Za-z][A-Za-z0-9_]*$")
NUMBERED = re.compile(r"^(.*?[A-Za-z_])(\d+)$")
RESERVED = {"bind", "Handlers"}


class GeneratorError(Exception):
    pass


# ---- Reading the layouts ----

def resolve(node, templates, seen=()):
    """The node with its template, if any, merged in as the engine does: the instance's keys win,
    part objects merge key by key, and the instance's children follow the template's."""
    if "template" not in node:
        return node
    name = node["template"]
    if name in seen:
        raise GeneratorError("template %s uses itself" % name)
    base = resolve(dict(templates[name]), templates, seen + (name,))
    merged = dict(base)
    for key, value in node.items():
        if key == "template":
            continue
        if key == "children":
            merged["children"] = list(base.get("children", [])) + list(value)
        elif isinstance(value, dict) and isinstance(base.get(key), dict):
            merged[key] = {**base[key], **value}
        else:
            merged[key] = value
    return merged


def children(node, templates):
    return [resolve(c, templates) for c in node.get("children", [])]


def handlers_of(node):
    """(label, C++ parameter list) of every handler a node's parts name."""
    out = []
    if "button" in node and node["button"].get("onClick"):
        out.append((node["button"]["onClick"], "int arg" if "arg" in node["button"] else ""))
    if "slider" in node and node["slider"].get("onChanged"):
        out.append((node["slider"]["onChanged"], "float value"))
    if "dropdown" in node and node["dropdown"].get("onChanged"):
        out.append((node["dropdown"]["onChanged"], "int index"))
    if "input" in node and node["input"].get("onEndEdit"):
        out.append((node["input"]["onEndEdit"], "const std::string& text"))
    if "animation" in node and node["animation"].get("onFinished"):
        out.append((node["animation"]["onFinished"], ""))
    return out


class Region:
    """What one controller of one layout owns: its nodes by path and the handlers they use."""

    def __init__(self, where, controller_node, templates, screen_root):
        self.where = where
        self.screen_root = screen_root
        self.nodes = []      # (path, node, nested controller name or None)
        self.handlers = []   # (label, params, path)
        for label, params in handlers_of(controller_node):
            self.handlers.append((label, params, "(its own node)"))
        self._walk(controller_node, "", templates)

    def _walk(self, node, prefix, templates):
        for child in children(node, templates):
            path = prefix + child["name"]
            nested = child.get("controller")
            self.nodes.append((path, child, nested))
            if nested:
                continue
            for label, params in handlers_of(child):
                self.handlers.append((label, params, path))
            self._walk(child, path + "/", templates)

    def host(self, template, templates):
        """Adds the handlers of a row template the controller instantiates into its region."""
        root = resolve(dict(templates[template]), templates)
        rows = Region(template, root, templates, None)
        if root.get("controller"):
            return
        self.handlers += [(label, params, template + "/" + path) for label, params, path in rows.handlers]


def occurrences(layouts):
    """Every (layout name, controller node, screen root list) of every screen."""
    templates = {rel[:-len(".json")]: data for rel, data in layouts.items() if rel.startswith("Prefab/")}
    found = []

    def visit(node, where, roots):
        node = resolve(node, templates)
        if node.get("controller"):
            found.append((where, node, roots))
        for child in children(node, templates):
            visit(child, where, roots)

    for rel, data in sorted(layouts.items()):
        if rel.startswith("Screens/"):
            for n in data["nodes"]:
                visit(n, data["screen"], data["nodes"])
    return found, templates


def find_on_screen(roots, name, templates):
    """The first node of that name on a screen, in tree order, as the engine looks it up."""
    def visit(node):
        node = resolve(node, templates)
        if node["name"] == name:
            return node
        for child in children(node, templates):
            hit = visit(child)
            if hit:
                return hit
        return None
    for root in roots:
        hit = visit(root)
        if hit:
            return hit
    return None


# ---- Types ----

def read_levels(path):
    row = re.compile(r"^\|\s*(\d+)\s*\|\s*`src/([^`]+)`\s*\|")
    levels = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = row.match(line)
            if m:
                levels[m.group(2).rstrip("/")] = int(m.group(1))
    if not levels:
        raise GeneratorError("%s has no level table" % path)
    return levels


def may_include(levels, folder, other):
    return folder == other or levels[other] < levels[folder]


def field_type(node, nested, folder, levels):
    """(C++ type, header) a view in `folder` gives for a node."""
    if nested:
        c = CONTROLLERS.get(nested)
        if c is None:
            raise GeneratorError("the layouts name controller %s, which views.py does not know" % nested)
        if may_include(levels, folder, c.folder):
            return c.cls, c.header
        return c.seen_as or NODE
    for prefix, part, cls, header in PREFIX_PARTS:
        if node["name"].startswith(prefix) and part in node:
            return cls, header
    return NODE


def method_name(label):
    """A handler label as the C++ function that runs it: "OnClickPlay" -> onClickPlay,
    "Slider_MusicVolume" -> sliderMusicVolume."""
    words = label.replace("_", " ").split()
    name = "".join(w[:1].upper() + w[1:] for w in words)
    return name[:1].lower() + name[1:]


# ---- Building a view ----

class Field:
    def __init__(self, name, path, cls, header, optional, outside=False):
        self.name, self.path, self.cls, self.header = name, path, cls, header
        self.optional, self.outside = optional, outside
        self.where = []


class View:
    def __init__(self, name, folder, controllers, doc):
        self.name, self.folder, self.controllers, self.doc = name, folder, controllers, doc
        self.fields = []
        self.arrays = []      # (stem, type, [field names], first number)
        self.handlers = {}    # label -> (params, [paths])
        self.left_out = []
        self.places = []      # where the controllers sit: "01.Intro: GO_Root"
        self.row = None       # a row view: the template its rows are made from


def collect(view, regions, levels, only=None, outside=()):
    """Fills a view from the regions of its controllers (one per layout they appear in)."""
    per_name = {}
    order = []
    for region in regions:
        seen = {}
        for path, node, nested in region.nodes:
            seen.setdefault(node["name"], []).append((path, node, nested))
        for name, hits in seen.items():
            if len(hits) > 1:
                if name not in view.left_out:
                    view.left_out.append(name)
                continue
            path, node, nested = hits[0]
            if only is not None and path not in only:
                continue
            cls, header = field_type(node, nested, view.folder, levels)
            if name not in per_name:
                per_name[name] = (path, cls, header, set())
                order.append(name)
            known_path, known_cls, _, places = per_name[name]
            if known_path != path or known_cls != cls:
                raise GeneratorError("%s: %s is %s at %s in %s but %s at %s elsewhere" %
                                     (view.name, name, cls, path, region.where, known_cls, known_path))
            places.add(region.where)
    if only is not None:
        view.left_out = [n for n in view.left_out if any(p.split("/")[-1] == n for p in only)]
    for name in view.left_out:
        if name in per_name:
            del per_name[name]
            order.remove(name)
    wheres = {r.where for r in regions}
    if only is not None:
        for path in only:
            name = path.split("/")[-1]
            if name not in per_name or per_name[name][3] != wheres:
                raise GeneratorError("%s: %s is not in every layout of %s" %
                                     (view.name, path, ", ".join(view.controllers)))
    for name in order:
        path, cls, header, places = per_name[name]
        f = Field(name, path, cls, header, optional=places != wheres)
        f.where = sorted(places)
        if not IDENTIFIER.match(name) or name in RESERVED:
            view.left_out.append(name)
            continue
        view.fields.append(f)
    for entry in outside:
        optional = entry.endswith("?")
        name = entry.rstrip("?")
        types = set()
        for region in regions:
            hit = find_on_screen(region.screen_root, name, region.templates)
            if hit is None and not optional:
                raise GeneratorError("%s: %s needs %s, which that screen has not" % (view.name, region.where, name))
            if hit is not None:
                types.add(field_type(hit, hit.get("controller"), view.folder, levels))
        if len(types) > 1:
            raise GeneratorError("%s: %s is not the same kind of node on every screen" % (view.name, name))
        cls, header = types.pop() if types else NODE
        if any(f.name == name for f in view.fields):
            raise GeneratorError("%s: %s is both below the controller and outside it" % (view.name, name))
        view.fields.append(Field(name, name, cls, header, optional=optional, outside=True))
    gather_arrays(view)


def gather_arrays(view):
    stems = {}
    for f in view.fields:
        m = NUMBERED.match(f.name)
        if m and not f.outside:
            stems.setdefault(m.group(1), []).append((int(m.group(2)), f))
    names = {f.name for f in view.fields}
    for stem, numbered in sorted(stems.items()):
        numbered.sort(key=lambda e: e[0])
        numbers = [n for n, _ in numbered]
        first = numbers[0]
        if len(numbered) < 2 or first not in (0, 1) or numbers != list(range(first, first + len(numbers))):
            continue
        if stem in names or stem in RESERVED or not IDENTIFIER.match(stem):
            continue
        kinds = {f.cls for _, f in numbered}
        if len(kinds) != 1 or any(f.optional for _, f in numbered):
            continue
        view.arrays.append((stem, kinds.pop(), [f.name for _, f in numbered], first))


def add_handlers(view, regions):
    for region in regions:
        for label, params, path in region.handlers:
            known = view.handlers.get(label)
            if known and known[0] != params:
                raise GeneratorError("%s: handler %s takes (%s) at %s but (%s) elsewhere" %
                                     (view.name, label, params, path, known[0]))
            entry = view.handlers.setdefault(label, (params, []))
            if path not in entry[1]:
                entry[1].append(path)
    methods = {}
    for label in view.handlers:
        m = method_name(label)
        if m in methods and methods[m] != label:
            raise GeneratorError("%s: handlers %s and %s both become %s()" % (view.name, label, methods[m], m))
        methods[m] = label


def row_view_name(template):
    """The row view of a template: "Prefab/Scroll_Scene" -> "ScrollSceneRow"."""
    stem = template.split("/")[-1]
    return "".join(w[:1].upper() + w[1:] for w in stem.replace("_", " ").split()) + "Row"


def build_views(layouts, levels):
    found, templates = occurrences(layouts)
    by_controller = {}
    for where, node, roots in found:
        name = node["controller"]
        if name not in CONTROLLERS:
            raise GeneratorError("%s names controller %s, which views.py does not know" % (where, name))
        region = Region(where, node, templates, roots)
        region.templates = templates
        region.path = node["name"]
        for template in CONTROLLERS[name].hosts:
            region.host(template, templates)
        by_controller.setdefault(name, []).append(region)

    views = {}
    for name, c in CONTROLLERS.items():
        if c.view is None or name not in by_controller:
            continue
        view = views.get(c.view)
        if view is None:
            view = views[c.view] = View(c.view, c.folder, [], "")
        if view.folder != c.folder:
            raise GeneratorError("%s is bound from two folders" % c.view)
        view.controllers.append(name)
    out = []
    for view in views.values():
        regions = [r for name in view.controllers for r in by_controller[name]]
        outside = sorted({o for name in view.controllers for o in CONTROLLERS[name].outside})
        collect(view, regions, levels, outside=outside)
        add_handlers(view, regions)
        view.places = sorted("%s: %s" % (r.where, r.path) for r in regions)
        out.append(view)
    rows = {}
    for name, c in CONTROLLERS.items():
        if c.view is None or name not in by_controller:
            continue
        for template in c.hosts:
            root = resolve(dict(templates[template]), templates)
            if root.get("controller"):
                continue
            known = rows.get(template)
            if known and known.folder != c.folder:
                raise GeneratorError("%s is hosted from two folders (%s, %s)" % (template, known.folder, c.folder))
            if known:
                known.controllers.append(name)
                continue
            view = View(row_view_name(template), c.folder, [name],
                        "One row of %s, as the controller makes it (the rows' handlers are the controller's)."
                        % template)
            region = Region(template, root, templates, None)
            region.templates = templates
            collect(view, [region], levels)
            view.places = [template]
            view.row = template
            rows[template] = view
            out.append(view)
    for part in PART_VIEWS:
        view = View(part.name, part.folder, part.of, part.doc)
        regions = [r for name in part.of for r in by_controller.get(name, [])]
        collect(view, regions, levels, only=part.nodes, outside=part.outside)
        view.places = sorted("%s: %s" % (r.where, r.path) for r in regions)
        view.part = True
        out.append(view)
    return sorted(out, key=lambda v: (v.folder, v.name))


# ---- Writing C++ ----

def split_class(cls):
    parts = cls.split("::")
    return "::".join(parts[:-1]), parts[-1]


def short(cls):
    """A type as written inside namespace bb::views."""
    return cls[len("bb::"):] if cls.startswith("bb::") else cls


def header_text(view):
    lines = ["#pragma once", "// Generated by assets/src/layout/views.py from the layouts; do not edit."]
    if view.row:
        about = "A row of %s, as %s makes it." % (view.row, ", ".join(view.controllers))
    else:
        about = "The view of %s, from %s." % (", ".join(view.controllers), "; ".join(view.places))
    lines += ["// " + l for l in wrap(about, 96)]
    lines += ['#include "engine/View.h"', ""]
    std = set()
    if view.arrays:
        std.add("<array>")
    if any(p[0].startswith("const std::string") for p in view.handlers.values()):
        std.add("<string>")
    for h in sorted(std):
        lines.append("#include %s" % h)
    if std:
        lines.append("")
    declared = {}
    for f in view.fields:
        ns, name = split_class(f.cls)
        if f.cls != NODE[0]:
            declared.setdefault(ns, set()).add(name)
    for ns in sorted(declared):
        lines.append("namespace %s {" % ns)
        for name in sorted(declared[ns]):
            lines.append("class %s;" % name)
        lines.append("} // namespace %s" % ns)
        lines.append("")
    lines.append("namespace bb::views {")
    lines.append("")
    if getattr(view, "doc", ""):
        lines += ["/// " + l for l in wrap(view.doc, 96)]
    lines.append("struct %s {" % view.name)
    if view.fields and view.row:
        lines.append("    // Set by bind() and valid while the row lives; never null.")
    elif view.fields:
        lines.append("    // Set by bind() and valid while the controller's node lives; never null unless marked")
        lines.append("    // optional (a node only some of the layouts have).")
    for f in view.fields:
        note = f.path if not f.outside else "%s, found on the screen" % f.name
        if f.optional:
            note += "; optional: only on " + ", ".join(f.where) if f.where else "; optional"
        lines.append("    %s* %s = nullptr;  // %s" % (short(f.cls), f.name, note))
    for stem, cls, names, first in view.arrays:
        lines.append("    /// %s ... %s: %s[0] is %s." % (names[0], names[-1], stem, names[0]))
        lines.append("    std::array<%s*, %d> %s{};" % (short(cls), len(names), stem))
    if view.left_out:
        lines.append("    // Not in the view: names that repeat inside the region (%s)." %
                     ", ".join(sorted(view.left_out)))
    row = view.row
    if row:
        lines.append("")
        lines.append("    /// The template each row is made from.")
        lines.append("    static constexpr const char* kTemplate = \"%s\";" % row)
        lines.append("")
        lines.append("    /// Finds every node at its template path below `row`, a row `owner` made (throws")
        lines.append("    /// engine::BindError listing every one missing).")
        lines.append("    static %s bind(engine::Controller& owner, engine::Node& row);" % view.name)
    elif view.handlers:
        lines.append("")
        lines.append("    /// What the controller does for each handler label its nodes use, one virtual function a")
        lines.append("    /// label; a controller that binds this view implements them all, or it does not compile.")
        lines.append("    class Handlers {")
        lines.append("    public:")
        for label in sorted(view.handlers):
            params, paths = view.handlers[label]
            lines.append("        /// \"%s\": %s" % (label, describe_paths(paths)))
            lines.append("        virtual void %s(%s) = 0;" % (method_name(label), params))
        lines.append("")
        lines.append("    protected:")
        lines.append("        ~Handlers() = default;")
        lines.append("    };")
        lines.append("")
        lines.append("    /// Finds every node at its layout path below `owner`'s node (throws engine::BindError")
        lines.append("    /// listing every one missing) and registers each handler of `handlers` under its label.")
        lines.append("    static %s bind(engine::Controller& owner, Handlers& handlers);" % view.name)
    else:
        lines.append("")
        lines.append("    /// Finds every node at its layout path below `owner`'s node (throws engine::BindError")
        lines.append("    /// listing every one missing).")
        lines.append("    static %s bind(engine::Controller& owner);" % view.name)
    lines.append("};")
    lines.append("")
    lines.append("} // namespace bb::views")
    return "\n".join(lines) + "\n"


def describe_paths(paths):
    if len(paths) > 3:
        return "%s, %s and %d more" % (paths[0], paths[1], len(paths) - 2)
    return ", ".join(paths)


def wrap(text, width):
    words, lines, line = text.split(), [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > width:
            lines.append(line)
            line = w
        else:
            line = (line + " " + w) if line else w
    if line:
        lines.append(line)
    return lines


def source_text(view):
    headers = {"views/%s/%s.h" % (view.folder, view.name), "engine/Node.h"}
    for f in view.fields:
        headers.add(f.header)
    lines = ["// Generated by assets/src/layout/views.py from the layouts; do not edit."]
    lines += ['#include "%s"' % h for h in sorted(headers)]
    lines += ["", "namespace bb::views {", ""]
    row = view.row
    if row:
        lines.append("%s %s::bind(engine::Controller& owner, engine::Node& row) {" % (view.name, view.name))
        lines.append("    engine::ViewBinder b(owner, row, \"%s\");" % view.name)
    else:
        if view.handlers:
            lines.append("%s %s::bind(engine::Controller& owner, Handlers& handlers) {" % (view.name, view.name))
        else:
            lines.append("%s %s::bind(engine::Controller& owner) {" % (view.name, view.name))
        lines.append("    engine::ViewBinder b(owner, \"%s\");" % view.name)
    lines.append("    %s v;" % view.name)
    for f in view.fields:
        opt = ", true" if f.optional else ""
        if f.outside:
            if f.cls == NODE[0]:
                lines.append("    v.%s = b.onScreen(\"%s\"%s);" % (f.name, f.path, opt))
            else:
                lines.append("    v.%s = b.partOnScreen<%s>(\"%s\", \"%s\"%s);" % (f.name, short(f.cls), f.path,
                                                                               f.cls.split("::")[-1], opt))
        elif f.cls == NODE[0]:
            lines.append("    v.%s = b.node(\"%s\"%s);" % (f.name, f.path, opt))
        else:
            lines.append("    v.%s = b.part<%s>(\"%s\", \"%s\"%s);" % (f.name, short(f.cls), f.path,
                                                                   f.cls.split("::")[-1], opt))
    for stem, cls, names, first in view.arrays:
        items = wrap(" ".join("v.%s," % n for n in names).rstrip(","), 100)
        lines.append("    v.%s = {" % stem)
        lines += ["        " + l for l in items]
        lines.append("    };")
    lines.append("    b.finish();")
    for label in sorted(view.handlers):
        params, _ = view.handlers[label]
        m = method_name(label)
        if params == "":
            lines.append("    owner.handle(\"%s\", [&handlers] { handlers.%s(); });" % (label, m))
        elif params == "int arg" or params == "int index":
            lines.append("    owner.handleInt(\"%s\", [&handlers](int i) { handlers.%s(i); });" % (label, m))
        elif params == "float value":
            lines.append("    owner.handleFloat(\"%s\", [&handlers](float x) { handlers.%s(x); });" % (label, m))
        else:
            lines.append("    owner.handleString(\"%s\", [&handlers](const std::string& s) { handlers.%s(s); });"
                         % (label, m))
    lines.append("    return v;")
    lines.append("}")
    lines.append("")
    lines.append("} // namespace bb::views")
    return "\n".join(lines) + "\n"


def planned_files():
    """The files --out writes, from the tables alone (CMake asks for them before any build)."""
    names = set()
    for c in CONTROLLERS.values():
        if c.view:
            names.add((c.folder, c.view))
            for template in c.hosts:
                names.add((c.folder, row_view_name(template)))
    for p in PART_VIEWS:
        names.add((p.folder, p.name))
    out = []
    for folder, name in sorted(names):
        out += ["views/%s/%s.h" % (folder, name), "views/%s/%s.cpp" % (folder, name)]
    return out


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    return True


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", help="the folder that gets views/<folder>/<View>.h and .cpp")
    ap.add_argument("--levels", help="the Markdown file with the level table (docs/architecture.md)")
    ap.add_argument("--list", action="store_true", help="print the files --out writes and stop")
    args = ap.parse_args()
    if args.list:
        print("\n".join(planned_files()))
        return 0
    if not args.out or not args.levels:
        ap.error("--out and --levels are needed unless --list is given")
    import generate  # the layouts, built in memory as the bake builds them
    try:
        views = build_views(generate.layouts(), read_levels(args.levels))
    except GeneratorError as e:
        sys.stderr.write("views.py: %s\n" % e)
        return 1
    planned = set(planned_files())
    written = set()
    for view in views:
        for rel, text in (("views/%s/%s.h" % (view.folder, view.name), header_text(view)),
                          ("views/%s/%s.cpp" % (view.folder, view.name), source_text(view))):
            write_if_changed(os.path.join(args.out, rel), text)
            written.add(rel)
    if written != planned:
        sys.stderr.write("views.py: the tables plan %s but the layouts give %s\n" %
                         (sorted(planned - written), sorted(written - planned)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
