#pragma once
// The window that lists five of the maker's other apps, each with a button to its store page.
#include "core/WindowController.h"
#include "views/windows/MoreAppsView.h"
#include "windows/Links.h"

namespace bb::windows {

class MoreAppsController : public core::WindowController, private views::MoreAppsView::Handlers {
public:
    void bind() override;

protected:
    core::Window flag() const override { return core::Window::MoreApps; }
    void onBackKey() override { onClickClose(); }
    void onWindowShown() override { changeTitles(); }

private:
    /// The store page of app `app` (1 … 5).
    void onClickAd(int app) override;
    void onClickClose() override;
    /// The apps' names and buttons in the language the app speaks now.
    void changeTitles();

    views::MoreAppsView m_view;
    Links m_links;
};

} // namespace bb::windows
