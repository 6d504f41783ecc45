#include "widgets/ScrollerController.h"

#include "base/Log.h"
#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "widgets/ButtonView.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <utility>

namespace bb {

namespace {

// Row heights in list units: the scene presets are big pictures, the colour swatches are flat
// but their rows stay tall enough that each swatch's cell is a finger-sized target (104 list
// units are 145 canvas units in the avatar editor's colour grids).
constexpr float kPresetRowHeight = 150;
constexpr float kColorRowHeight = 104;
constexpr float kItemRowHeight = 96;
// The avatar's part grids show five bigger buttons a row: its categories hold ten to sixteen
// parts, which then fill the panel in two or three rows instead of leaving half of it empty.
constexpr float kPartRowHeight = 128;
constexpr int kPartColumns = 5;

/// The picture file number: zero-filled to `digits`, the sign in front ("-001").
std::string padded(int n, int digits) {
    std::string s = std::to_string(std::abs(n));
    if (s.size() < static_cast<std::size_t>(digits)) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
    return n < 0 ? "-" + s : s;
}

} // namespace

void ScrollerController::registerControllers() {
    engine::ControllerRegistry::add<ScrollerController>("ScrollerController");
    engine::ControllerRegistry::add<ButtonView>("ButtonView");
    engine::ControllerRegistry::add<ButtonItem>("ButtonItem");
}

void ScrollerController::setAvatarPartGrid(AvatarGridOwner& owner, std::string letter) {
    AC_Controller = &owner;
    iFlag = 1;
    sCategory = std::move(letter);
}

void ScrollerController::setAvatarColourGrid(AvatarGridOwner& owner, std::string letter) {
    AC_Controller = &owner;
    iFlag = 2;
    sCategory = std::move(letter);
}

std::string ScrollerController::describe() const {
    const char* kind = iFlag == 0 ? "scene item grid" : iFlag == 1 ? "avatar part grid" : iFlag == 2 ? "avatar colour grid"
                                                                                                       : "item grid";
    return std::string(kind) + " \"" + sCategory + "\" on " + node().name();
}

engine::ScrollView& ScrollerController::scrollView() {
    if (ES_Controller) return ES_Controller->node().getOrAdd<engine::ScrollView>();
    return node().getOrAdd<engine::ScrollView>();
}

void ScrollerController::start() {
    // Buttons keep pointers to the entries; they let go before the entries are replaced.
    releaseRows(true);
    L_BID.clear();
    if (!ES_Controller) ES_Controller = node().get<engine::ListView>();
    if (!ES_Controller) {
        log::error(describe() + ": no list view on the grid's node (give it \"list\": {}); the grid stays empty");
        bInit = true;
        return;
    }
    m_listAlive = ES_Controller->node().aliveToken();
    ES_Controller->setDelegate(this);

    if (buildEntries()) {
        if (BV_Prefb.empty()) BV_Prefb = "Prefab/ButtonRow" + std::to_string(iColNumber);
        if (iColNumber < 1) {
            log::error(describe() + ": " + std::to_string(iColNumber) + " columns; the grid stays empty");
            L_BID.clear();
        } else if (!engine().assets().dataPath(BV_Prefb)) {
            log::error(describe() + ": the row template \"" + BV_Prefb + "\" is missing; the grid stays empty");
            L_BID.clear();
        }
    }
    try {
        ES_Controller->reload();
    } catch (const engine::BindError& e) {
        log::error(describe() + ": its rows cannot be built (" + e.what() + "); the grid stays empty");
        L_BID.clear();
        ES_Controller->reload();
    }
    bInit = true;
}

bool ScrollerController::buildEntries() {
    if (sCategory.size() != 1 || sCategory[0] < 'A' || sCategory[0] > 'Z') {
        log::error(describe() + ": the category is not one capital letter; the grid stays empty");
        return false;
    }
    // The count lists are indexed by category; the scene's item categories start at "C".
    int category = sCategory[0] - 'A';
    if (iFlag == 0) category -= 2;

    int first = 0;
    switch (iFlag) {
    case 0:
        sImagePath = "ClothesButtons/Scene/";
        if (sCategory == "B") {
            // The presets have no count list: there are as many as the baked pictures.
            iItemCount = static_cast<int>(engine().assets().listPictures(sImagePath + "B").size());
            if (iItemCount == 0) log::error(describe() + ": no preset pictures in " + sImagePath + "B");
            iColNumber = 4;
        } else {
            iItemCount = readCount("Data/SceneItemCount", category);
        }
        break;
    case 1:
        sImagePath = "ClothesButtons/Avatar/";
        iItemCount = readCount("Data/AvatarItemCount", category);
        iColNumber = kPartColumns;
        break;
    case 2:
        sImagePath = "ClothesButtons/Avatar/";
        iItemCount = readCount("Data/AvatarItemCount", category);
        iColNumber = 2;
        // The odd-eye and hair-tint grids start with a "none" swatch, item -1.
        if (sCategory == "Q" || sCategory == "S") first = -1;
        break;
    default:
        log::error(describe() + ": iFlag " + std::to_string(iFlag) + " is not 0, 1 or 2; the grid stays empty");
        return false;
    }
    if (iItemCount < 0) {
        iItemCount = 0;
        return false;
    }
    // The avatar's I, J and K part pictures have four-digit numbers.
    const bool fourDigits = iFlag == 1 && (sCategory == "I" || sCategory == "J" || sCategory == "K");
    for (int i = first; i < iItemCount; ++i)
        L_BID.push_back(std::make_unique<ButtonItemData>(i, sImagePath + sCategory + "/" + padded(i, fourDigits ? 4 : 3)));
    return true;
}

int ScrollerController::readCount(const std::string& asset, int category) const {
    const std::string why = describe() + ": ";
    const std::string after = "; the grid stays empty";
    auto doc = engine().assets().readJson(asset);
    if (!doc) {
        log::error(why + "cannot read its button count: " + doc.error().message + after);
        return -1;
    }
    if (!doc->is_object() || !doc->contains("iItemCount") || !(*doc)["iItemCount"].is_array()) {
        log::error(why + asset + " has no \"iItemCount\" list" + after);
        return -1;
    }
    const auto& counts = (*doc)["iItemCount"];
    if (category < 0 || static_cast<std::size_t>(category) >= counts.size()) {
        log::error(why + asset + " lists " + std::to_string(counts.size()) + " categories, none for number " +
                   std::to_string(category) + after);
        return -1;
    }
    const auto& v = counts[static_cast<std::size_t>(category)];
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100000) {
        log::error(why + asset + " entry " + std::to_string(category) + " is not a count: " + v.dump() + after);
        return -1;
    }
    return v.get<int>();
}

int ScrollerController::rowCount(engine::ListView&) {
    if (iColNumber < 1) return 0;
    return (static_cast<int>(L_BID.size()) + iColNumber - 1) / iColNumber;
}

float ScrollerController::rowHeight(engine::ListView&, int) {
    if (iFlag == 0 && sCategory == "B") return kPresetRowHeight;
    if (iFlag == 2) return kColorRowHeight;
    if (iFlag == 1) return kPartRowHeight;
    return kItemRowHeight;
}

engine::Node& ScrollerController::rowView(engine::ListView& list, int row) {
    engine::Node& v = list.dequeueRow(BV_Prefb);
    // The list sizes the row right after this; the buttons are placed now, for that size.
    v.setSize({list.node().size().x, rowHeight(list, row)});
    auto* bv = v.get<ButtonView>();
    if (!bv) throw engine::BindError("row template \"" + BV_Prefb + "\" has no ButtonView on its root");
    if (!m_warnedColumns && static_cast<int>(bv->GBI_Items.size()) != iColNumber) {
        m_warnedColumns = true;
        log::warn(describe() + ": row template \"" + BV_Prefb + "\" has " + std::to_string(bv->GBI_Items.size()) +
                  " buttons for " + std::to_string(iColNumber) + " columns");
    }
    bv->SetData(L_BID, row * iColNumber, [this](ButtonItem* b) { CellViewSelected(b); });
    return v;
}

void ScrollerController::CellViewSelected(ButtonItem* item) {
    if (!item) return;
    const int p = item->DataIndex;
    if (p < 0 || p >= static_cast<int>(L_BID.size())) return;
    // The scene's object grids place a new object on every tap, so they show no choice.
    const bool showsChoice = iFlag == 1 || iFlag == 2 || (iFlag == 0 && (sCategory == "B" || sCategory == "C"));
    if (showsChoice)
        for (std::size_t i = 0; i < L_BID.size(); ++i) L_BID[i]->SetSelected(static_cast<int>(i) == p);

    const int index = L_BID[static_cast<std::size_t>(p)]->iIndex;
    if (iFlag == 1 || iFlag == 2) {
        if (!AC_Controller) {
            log::warn(describe() + ": a tap with no avatar editor to tell");
            return;
        }
        if (iFlag == 2)
            AC_Controller->onClickColorItem(index);
        else
            AC_Controller->onClickItem(index);
        return;
    }
    if (!SC_Controller) {
        log::warn(describe() + ": a tap with no scene editor to tell");
        return;
    }
    if (sCategory == "B")
        SC_Controller->OnClickPreset(index);
    else if (sCategory == "C")
        SC_Controller->OnClickBackground(index);
    else
        SC_Controller->OnClickItem(index);
}

void ScrollerController::OnCheckSelected(int iIndex) { startRoutine(CheckSelectedRoutine(iIndex)); }

void ScrollerController::OnClearSelected() { startRoutine(ClearSelectedRoutine()); }

engine::Routine ScrollerController::CheckSelectedRoutine(int iIndex) {
    // The editors restore their choice in their own start(), which may come before this grid's.
    while (!bInit) co_await engine::nextFrame();
    if (L_BID.empty()) co_return;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < L_BID.size(); ++i)
        if (L_BID[i]->iIndex == iIndex) {
            pos = i;
            break;
        }
    ClearSelected();
    L_BID[pos]->SetSelected(true);
}

engine::Routine ScrollerController::ClearSelectedRoutine() {
    while (!bInit) co_await engine::nextFrame();
    ClearSelected();
}

void ScrollerController::ClearSelected() {
    for (auto& item : L_BID)
        if (item->Selected()) item->SetSelected(false);
}

void ScrollerController::releaseRows(bool keepRows) {
    if (!ES_Controller || !m_listAlive.alive()) return;
    auto* sv = ES_Controller->node().get<engine::ScrollView>();
    engine::Node* content = sv ? sv->content() : nullptr;
    if (!content) return;
    for (std::size_t i = 0; i < content->childCount(); ++i) {
        auto* bv = content->child(i).get<ButtonView>();
        if (!bv) continue;
        for (ButtonItem* b : bv->GBI_Items) {
            if (keepRows)
                b->SetData(-1, nullptr, {});
            else
                b->Release();
        }
    }
}

void ScrollerController::onDestroy() {
    releaseRows(false);
    if (ES_Controller && m_listAlive.alive() && ES_Controller->delegate() == this) ES_Controller->setDelegate(nullptr);
    engine::Controller::onDestroy();
}

} // namespace bb
