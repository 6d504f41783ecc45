#!/usr/bin/env python3
"""The view generator (assets/src/layout/views.py) against small layouts made for it."""
import os
import sys
import unittest

# The generators' folders stay as committed: no byte-code beside them.
sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "assets", "src", "layout"))
import views  # noqa: E402

LEVELS = {"engine": 2, "core": 3, "windows": 4, "shell": 6, "scene": 6}
C = views.Controller


def screen(name, *nodes):
    return {"screen": name, "nodes": list(nodes)}


def menu(extra=()):
    return {"name": "GO_Root", "controller": "Menu", "children": [
        {"name": "Txt_Title", "text": {"text": ""}},
        {"name": "GO_Play", "image": {}, "button": {"onClick": "OnClickPlay"}},
        {"name": "GO_Star0", "image": {}}, {"name": "GO_Star1", "image": {}}, {"name": "GO_Star2", "image": {}},
        {"name": "GO_Ads", "children": [
            {"name": "Img_Ad1", "image": {}, "button": {"onClick": "OnClickAd", "arg": 1}},
            {"name": "Img_Ad2", "image": {}, "button": {"onClick": "OnClickAd", "arg": 2}}]},
        {"name": "S_Volume", "slider": {"onChanged": "Slider_Volume"}, "image": {},
         "children": [{"name": "Fill"}]},
        {"name": "S_Other", "slider": {}, "children": [{"name": "Fill"}]},
        # A window of its own: its node is a field, its insides and its handlers are its own.
        {"name": "GO_Window", "controller": "Window", "children": [
            {"name": "Txt_Inside", "text": {}}, {"name": "Btn_Close", "button": {"onClick": "OnClickClose"}}]},
        # A peer's window, known only by the base type it offers.
        {"name": "GO_Peer", "controller": "Peer"},
        {"name": "GO_List"},
    ] + list(extra)}


class Views(unittest.TestCase):
    def setUp(self):
        self.saved = views.CONTROLLERS, views.PART_VIEWS
        views.CONTROLLERS = {
            "Menu": C("bb::shell::Menu", "shell/Menu.h", view="MenuView", hosts=["Prefab/Row"]),
            "Window": C("bb::windows::Window", "windows/Window.h", view="WindowView"),
            "Peer": C("bb::scene::Peer", "scene/Peer.h", view=None, seen_as=("bb::core::Base", "core/Base.h")),
            "Sounds": C("bb::core::Sounds", "core/Sounds.h", view=None),
        }
        views.PART_VIEWS = []

    def tearDown(self):
        views.CONTROLLERS, views.PART_VIEWS = self.saved

    def build(self, layouts):
        return {v.name: v for v in views.build_views(layouts, LEVELS)}

    def test_a_view_holds_its_region_typed_and_the_handlers_of_its_nodes_and_rows(self):
        layouts = {
            "Screens/02.Main.json": screen("02.Main", menu()),
            "Prefab/Row.json": {"name": "Row", "children": [
                {"name": "IF_Name", "input": {"onEndEdit": "CallbackName"}}]},
        }
        v = self.build(layouts)["MenuView"]
        fields = {f.name: (f.path, f.cls, f.optional) for f in v.fields}
        self.assertEqual(fields["Txt_Title"], ("Txt_Title", "bb::engine::Text", False))
        self.assertEqual(fields["GO_Play"][1], "bb::engine::Node")        # a picture on a button is a node
        self.assertEqual(fields["Img_Ad2"], ("GO_Ads/Img_Ad2", "bb::engine::Image", False))
        self.assertEqual(fields["S_Volume"][1], "bb::engine::Slider")
        self.assertEqual(fields["GO_Window"][1], "bb::windows::Window")    # a level below: its own type
        self.assertEqual(fields["GO_Peer"][1], "bb::core::Base")           # a peer: the type it is seen as
        self.assertNotIn("Txt_Inside", fields)                             # the window's own nodes
        self.assertNotIn("Fill", fields)                                   # repeats inside the region
        self.assertIn("Fill", v.left_out)
        self.assertIn(("GO_Star", "bb::engine::Node", ["GO_Star0", "GO_Star1", "GO_Star2"], 0), v.arrays)
        self.assertIn(("Img_Ad", "bb::engine::Image", ["Img_Ad1", "Img_Ad2"], 1), v.arrays)
        handlers = {label: params for label, (params, _) in v.handlers.items()}
        self.assertEqual(handlers, {"OnClickPlay": "", "OnClickAd": "int arg", "Slider_Volume": "float value",
                                    "CallbackName": "const std::string& text"})
        self.assertEqual(views.method_name("Slider_Volume"), "sliderVolume")
        self.assertEqual(set(self.build(layouts)["WindowView"].handlers), {"OnClickClose"})

    def test_a_node_only_some_layouts_have_is_optional_and_an_outside_name_is_found_on_the_screen(self):
        views.CONTROLLERS["Menu"].outside = ["GO_Sounds"]
        sounds = {"name": "GO_Sounds", "controller": "Sounds"}
        layouts = {
            "Screens/A.json": screen("A", menu([{"name": "GO_Extra"}]), sounds),
            "Screens/B.json": screen("B", menu(), sounds),
            "Prefab/Row.json": {"name": "Row"},
        }
        v = self.build(layouts)["MenuView"]
        fields = {f.name: f for f in v.fields}
        self.assertTrue(fields["GO_Extra"].optional)
        self.assertEqual(fields["GO_Extra"].where, ["A"])
        self.assertFalse(fields["GO_Play"].optional)
        self.assertTrue(fields["GO_Sounds"].outside)
        self.assertEqual(fields["GO_Sounds"].cls, "bb::core::Sounds")
        text = views.source_text(v)
        self.assertIn('v.GO_Extra = b.node("GO_Extra", true);', text)
        self.assertIn('v.GO_Sounds = b.partOnScreen<core::Sounds>("GO_Sounds", "Sounds");', text)
        self.assertIn('owner.handleInt("OnClickAd", [&handlers](int i) { handlers.onClickAd(i); });', text)
        self.assertIn("virtual void onClickAd(int arg) = 0;", views.header_text(v))

    def test_a_hosted_row_template_gets_a_row_view_and_its_handlers_stay_the_controllers(self):
        layouts = {
            "Screens/02.Main.json": screen("02.Main", menu()),
            "Prefab/Row.json": {"name": "Row", "children": [
                {"name": "GO_Frame", "children": [{"name": "Img_Picture", "image": {}}]},
                {"name": "IF_Name", "input": {"onEndEdit": "CallbackName"}},
                {"name": "Btn_Open", "button": {"onClick": "OnClickOpen"}}]},
        }
        built = self.build(layouts)
        row = built["RowRow"]
        self.assertEqual(row.folder, "shell")
        self.assertEqual(row.row, "Prefab/Row")
        fields = {f.name: (f.path, f.cls) for f in row.fields}
        self.assertEqual(fields["Img_Picture"], ("GO_Frame/Img_Picture", "bb::engine::Image"))
        self.assertEqual(fields["IF_Name"], ("IF_Name", "bb::engine::TextInput"))
        self.assertEqual(row.handlers, {})
        self.assertEqual(set(built["MenuView"].handlers) & {"CallbackName", "OnClickOpen"},
                         {"CallbackName", "OnClickOpen"})
        header = views.header_text(row)
        self.assertIn('static constexpr const char* kTemplate = "Prefab/Row";', header)
        self.assertIn("static RowRow bind(engine::Controller& owner, engine::Node& row);", header)
        source = views.source_text(row)
        self.assertIn('engine::ViewBinder b(owner, row, "RowRow");', source)
        self.assertIn('v.Img_Picture = b.part<engine::Image>("GO_Frame/Img_Picture", "Image");', source)
        self.assertNotIn("owner.handle", source)
        self.assertEqual(views.row_view_name("Prefab/Scroll_Scene"), "ScrollSceneRow")

    def test_layouts_that_disagree_or_name_an_unknown_controller_stop_the_build(self):
        other = menu()
        other["children"][1]["button"]["arg"] = 3            # OnClickPlay with an argument here
        cases = [
            {"Screens/A.json": screen("A", menu()), "Screens/B.json": screen("B", other)},
            {"Screens/A.json": screen("A", {"name": "GO_X", "controller": "Nobody"})},
        ]
        for layouts in cases:
            layouts["Prefab/Row.json"] = {"name": "Row"}
            with self.assertRaises(views.GeneratorError):
                self.build(layouts)

    def test_the_app_layouts_give_exactly_the_planned_files(self):
        views.CONTROLLERS, views.PART_VIEWS = self.saved
        import generate
        built = views.build_views(generate.layouts(), views.read_levels(os.path.join(ROOT, "docs", "architecture.md")))
        made = sorted(p for v in built for p in ("views/%s/%s.h" % (v.folder, v.name), "views/%s/%s.cpp" % (v.folder, v.name)))
        self.assertEqual(made, sorted(views.planned_files()))


if __name__ == "__main__":
    unittest.main()
