// The labels tree as a menu on a timeline instance: ticks, adding, hiding and undo.
#include "platform/appkit/context_menu.h"
#include "platform/appkit/menu.h"
#include "support/environment.h"
#include "timeline/model/time_line.h"
#include "timeline/model/window_timeline.h"
#include "timeline/window/instance_label_menu.h"
#include "timeline/window/timeline_window.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

CFRef<CFMutableArrayRef> menuPath(std::initializer_list<const char*> texts)
{
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const char* text : texts)
        CFArrayAppendValue(array.get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    return array;
}

NSMenuItem* menuItemTitled(NSMenu* menu, const std::string& title)
{
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        if (NSMenu* submenu = item->submenu()) {
            if (NSMenuItem* found = menuItemTitled(submenu, title))
                return found;
        } else if (CFStringToUTF8(item->title()) == title) {
            return item;
        }
    }
    return nullptr;
}

class InstanceLabelMenu : public testing::Test {
protected:
    InstanceLabelMenu()
    {
        testsupport::scriptedPrompts().reset();
        window_ = Create_new_TIMELINE_Window(0, host_);
        timeline_ = Class_TiLi(window_);
        timeline_->Add_Row();
        timeline_->Add_Instance(1, 0, 10, 0, 0);
        timeline_->Add_Instance(1, 20, 30, 0, 0);
        timeline_->XLABEL__Add_CF_Array(1, 1, nullptr, 1, 0, 0, menuPath({"Shot", "Attack"}).get());
        timeline_->XLABEL__Add_CF_Array(1, 1, nullptr, 1, 0, 0, menuPath({"Tackle", "Defence"}).get());
        platform::setContextMenuPresenter([this](NSMenu* menu) {
            NSMenuItem* item = menuItemTitled(menu, choice_);
            ticked_ = item && item->state() == NSOnState;
            if (item)
                item->performAction();
        });
    }
    ~InstanceLabelMenu() override
    {
        platform::setContextMenuPresenter({});
        if (timeline_->labels_tree_window)
            DisposeWindow(timeline_->labels_tree_window);
        delete timeline_;
        testsupport::scriptedPrompts().reset();
    }

    // The visible label paths of instance 2, strings joined by "/".
    std::vector<std::string> visiblePaths()
    {
        std::vector<std::string> result;
        for (const auto& label : timeline_->Get_instance_struct_Handle(1, 2)->labels) {
            if (!label->visible)
                continue;
            std::string joined;
            for (CFIndex i = 0; i < CFArrayGetCount(label->c_LABELS_mut_array.get()); ++i)
                joined += (i ? "/" : "") + CFStringToUTF8(static_cast<CFStringRef>(
                                               CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), i)));
            result.push_back(joined);
        }
        return result;
    }

    NSWindow* host_ = nullptr;
    WindowRef window_ = nullptr;
    Time_Line__* timeline_ = nullptr;
    std::string choice_;
    bool ticked_ = false;
};

TEST_F(InstanceLabelMenu, ChoosingALabelAddsItWithItsGroupThenHidesItAndEachStepUndoes)
{
    using Paths = std::vector<std::string>;
    struct Case {
        const char* choice;
        bool tickedBefore;
        Paths after;
    };
    const Case cases[] = {
        {"Shot", false, {"Shot/Attack"}},
        {"Tackle", false, {"Shot/Attack", "Tackle/Defence"}},
        {"Shot", true, {"Tackle/Defence"}},
        {"Nothing of the tree", false, {"Tackle/Defence"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        choice_ = c.choice;
        EXPECT_EQ(LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(*timeline_, 1, 2), 0);
        EXPECT_EQ(ticked_, c.tickedBefore);
        EXPECT_EQ(visiblePaths(), c.after);
    }
    EXPECT_NE(timeline_->labels_tree_window, nullptr) << "the tree was made from the timeline's labels";
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());

    timeline_->UNDO_or_REDO__from_dictionary_Item(0);
    EXPECT_EQ(visiblePaths(), (Paths{"Shot/Attack", "Tackle/Defence"})) << "the hiding undone";
}

}  // namespace
