// The toolbar menu of timeline windows: the items offered for the toolbar's state and the choice
// applied to the toolbar.
#include "app/event_sending.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/views/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ToolbarState {
    bool visible;
    NSToolbarSizeMode size;
};

class TimelineToolbarMenu : public testing::Test {
protected:
    TimelineToolbarMenu() { window_->setToolbar(toolbar_.get()); }
    ~TimelineToolbarMenu() override
    {
        platform::setContextMenuPresenter({});
        window_->setToolbar(nullptr);
    }

    // Shows the menu, records its titles ("-" for a separator) and chooses the titled item ("" for
    // none).
    std::vector<std::string> showAndChoose(const std::string& choice)
    {
        std::vector<std::string> titles;
        platform::setContextMenuPresenter([&](NSMenu* menu) {
            NSMenuItem* chosen = nullptr;
            for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
                NSMenuItem* item = menu->itemAtIndex(i);
                titles.push_back(item->isSeparatorItem() ? "-" : CFStringToUTF8(item->title()));
                if (titles.back() == choice)
                    chosen = item;
            }
            if (chosen)
                chosen->performAction();
        });
        NSApplication__::handleMenuClicksInTimeLineToolbar_stage2(nullptr, window_.get());
        return titles;
    }

    CFRef<NSWindow*> window_ = CFRef<NSWindow*>::adopt(new NSWindow(300, 200));
    CFRef<NSToolbar*> toolbar_ = CFRef<NSToolbar*>::adopt(new NSToolbar(CFSTR("timeline")));
};

}  // namespace

TEST_F(TimelineToolbarMenu, OffersTheItemsThatFitTheToolbarsState)
{
    using Titles = std::vector<std::string>;
    const struct {
        ToolbarState state;
        Titles titles;
    } cases[] = {
        {{true, NSToolbarSizeModeRegular},
         {"Icon and Text", "Icon Only", "Text Only", "-", "Use Small Size", "Hide Toolbar", "-", "Customize Toolbar"}},
        {{true, NSToolbarSizeModeSmall},
         {"Icon and Text", "Icon Only", "Text Only", "-", "Use Regular Size", "Hide Toolbar", "-", "Customize Toolbar"}},
        {{false, NSToolbarSizeModeRegular}, {"Show Toolbar", "-", "Customize Toolbar"}},
    };
    for (const auto& c : cases) {
        toolbar_->setVisible(c.state.visible);
        toolbar_->setSizeMode(c.state.size);
        EXPECT_EQ(showAndChoose(""), c.titles);
        EXPECT_EQ(toolbar_->isVisible(), c.state.visible) << "closing without a choice changes nothing";
        EXPECT_EQ(toolbar_->sizeMode(), c.state.size);
    }
}

TEST_F(TimelineToolbarMenu, TheChoiceIsAppliedToTheToolbar)
{
    showAndChoose("Use Small Size");
    EXPECT_EQ(toolbar_->sizeMode(), NSToolbarSizeModeSmall);
    showAndChoose("Use Regular Size");
    EXPECT_EQ(toolbar_->sizeMode(), NSToolbarSizeModeRegular);
    const struct {
        const char* title;
        NSToolbarDisplayMode mode;
    } modes[] = {{"Icon Only", NSToolbarDisplayModeIconOnly},
                 {"Text Only", NSToolbarDisplayModeLabelOnly},
                 {"Icon and Text", NSToolbarDisplayModeIconAndLabel}};
    for (const auto& m : modes) {
        showAndChoose(m.title);
        EXPECT_EQ(toolbar_->displayMode(), m.mode) << m.title;
    }
    showAndChoose("Hide Toolbar");
    EXPECT_FALSE(toolbar_->isVisible());
    showAndChoose("Show Toolbar");
    EXPECT_TRUE(toolbar_->isVisible());
}
