#pragma once

#include "screens/ScreenId.h"

#include <array>

// The main window's navigation: six categories (the five of the screens and
// the overview's own), each with its page title and the screen it opens, and
// the screen buttons.
namespace catalog {

struct Category
{
    const char *icon;
    const char *text;  // translated (context "InfoCenterMgr")
    const char *pageTitle;  // Chinese texts are shown as they are
    bool pageTitleTranslated;
    ScreenId opens;
};

struct ScreenButton
{
    ScreenId id;
    int category;
    const char *caption;
    bool captionTranslated;
    const char *icon;
    const char *objectName;
};

extern const std::array<Category, 6> kCategories;
// The overview's category: the last row, so the others keep theirs (and
// Ctrl+1 .. Ctrl+5); Ctrl+0 chooses it.
constexpr int kOverviewCategory = 5;
// In the order the buttons appear on their category pages.
extern const std::array<ScreenButton, kScreenCount> kButtons;

const ScreenButton &button(ScreenId id);

}  // namespace catalog
