// The labels tree as a menu on a timeline instance: ticks, adding, hiding and undo.
#include "core/window_types.h"
#include "spreadsheet/labels_tree.h"
#include "spreadsheet/spread_sheet.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/image.h"
#include "platform/appkit/controls/menu.h"
#include "support/environment.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/instance_label_menu.h"
#include "timeline/window/timeline_window.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/front_windows.h"
#include "ui/controls/instance_popup_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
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

// The item whose submenu holds the item of the title, directly.
NSMenuItem* groupItemOf(NSMenu* menu, const std::string& title)
{
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        NSMenu* submenu = menu->itemAtIndex(i)->submenu();
        if (!submenu)
            continue;
        for (NSInteger j = 0; j < submenu->numberOfItems(); ++j)
            if (!submenu->itemAtIndex(j)->submenu() && CFStringToUTF8(submenu->itemAtIndex(j)->title()) == title)
                return menu->itemAtIndex(i);
        if (NSMenuItem* found = groupItemOf(submenu, title))
            return found;
    }
    return nullptr;
}

bool shows(const NSMenuItem* item, const char* image)
{
    return item && item->image() == NSImage::imageNamed(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(image)).get());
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
            ticked_ = shows(item, "dot_blue.png");
            EXPECT_TRUE(!item || ticked_ || shows(item, "dot_blank.png"));
            NSMenuItem* group = groupItemOf(menu, choice_);
            groupMark_ = !group                             ? "none"
                         : shows(group, "triangle_red.png")   ? "red"
                         : shows(group, "triangle_green.png") ? "green"
                         : shows(group, "dot_blank.png")      ? "blank"
                                                              : "other";
            if (item)
                item->performAction();
        });
    }
    ~InstanceLabelMenu() override
    {
        platform::setContextMenuPresenter({});
        if (timeline_->labels_tree_window())
            DisposeWindow(timeline_->labels_tree_window());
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
    std::string groupMark_;
};

TEST_F(InstanceLabelMenu, ChoosingALabelAddsItWithItsGroupThenHidesItAndEachStepUndoes)
{
    using Paths = std::vector<std::string>;
    struct Case {
        const char* choice;
        bool tickedBefore;
        const char* groupBefore;   // the mark of the label's group item as the menu showed
        Paths after;
    };
    ASSERT_NE(NSImage::imageNamed(CFSTR("dot_blue.png")), nullptr);
    const Case cases[] = {
        {"Shot", false, "blank", {"Shot/Attack"}},
        {"Tackle", false, "blank", {"Shot/Attack", "Tackle/Defence"}},
        {"Shot", true, "red", {"Tackle/Defence"}},
        {"Nothing of the tree", false, "none", {"Tackle/Defence"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        choice_ = c.choice;
        EXPECT_EQ(LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(*timeline_, 1, 2), 0);
        EXPECT_EQ(ticked_, c.tickedBefore);
        EXPECT_EQ(groupMark_, c.groupBefore);
        EXPECT_EQ(visiblePaths(), c.after);
    }
    EXPECT_NE(timeline_->labels_tree_window(), nullptr) << "the tree was made from the timeline's labels";
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());

    timeline_->UNDO_or_REDO__from_dictionary_Item(0);
    EXPECT_EQ(visiblePaths(), (Paths{"Shot/Attack", "Tackle/Defence"})) << "the hiding undone";
}

// The labels offered by the labels tree's menu of the instance: every item without a submenu.
std::vector<std::string> treeMenuLabels(Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    std::vector<std::string> labels;
    std::function<void(NSMenu*)> collect = [&](NSMenu* menu) {
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
            if (NSMenu* submenu = menu->itemAtIndex(i)->submenu())
                collect(submenu);
            else
                labels.push_back(CFStringToUTF8(menu->itemAtIndex(i)->title()));
        }
    };
    platform::setContextMenuPresenter([&](NSMenu* menu) { collect(menu); });
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(timeline, row, instance), 0);
    platform::setContextMenuPresenter({});
    std::ranges::sort(labels);
    return labels;
}

// A closing timeline takes along the labels tree made for it and never shown: the instance menus
// of the timelines after it offer their own labels, not the closed timeline's.
TEST_F(InstanceLabelMenu, AClosedTimelineTakesItsUnshownLabelsTreeAlong)
{
    NSWindow* host = nullptr;
    Time_Line__* closing = Class_TiLi(Create_new_TIMELINE_Window(0, host));
    closing->Add_Row();
    closing->Add_Instance(1, 0, 10, 0, 0);
    closing->XLABEL__Add_CF_Array(1, 1, nullptr, 1, 0, 0, menuPath({"Corner", "Set piece"}).get());
    EXPECT_EQ(treeMenuLabels(*closing, 1, 1), (std::vector<std::string>{"Corner"}));
    const WindowRef tree = closing->labels_tree_window();
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(IsWindowVisible(tree));
    delete closing;
    EXPECT_FALSE(IsValidWindowPtr(tree));
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Get_Front_Labels_Master_List_EDITOR(0), nullptr);

    EXPECT_EQ(treeMenuLabels(*timeline_, 1, 2), (std::vector<std::string>{"Shot", "Tackle"}));
}

void holdKey(UInt16 keyCode, bool down)
{
    OpaqueEventRef event;
    event.eventClass = kEventClassKeyboard;
    event.eventKind = down ? kEventRawKeyDown : kEventRawKeyUp;
    event.keyCode = keyCode;
    platform::recordInputEvent(event);
}

// While the labels tree's menu is open its timer toggles the label under the pointer once per press
// of Command, and Tab ends the menu with the restart code.
TEST_F(InstanceLabelMenu, CommandPressedOverALabelTogglesItOncePerPressWhileTheMenuIsOpen)
{
    constexpr UInt16 kCommandKeyCode = 55;
    constexpr UInt16 kTabKeyCode = 48;
    std::vector<std::vector<std::string>> seen;
    platform::setContextMenuPresenter([&](NSMenu* root) {
        Popup_Menus_Timer_Record record{window_, 1, 2, root, menuItemTitled(root, "Shot")};
        ASSERT_NE(record.highlighted, nullptr);
        for (const bool command : {true, true, false, true}) {
            holdKey(kCommandKeyCode, command);
            TimerAction__popUp_Menus(record);
            seen.push_back(visiblePaths());
        }
        holdKey(kCommandKeyCode, false);
        holdKey(kTabKeyCode, true);
        TimerAction__popUp_Menus(record);
        EXPECT_EQ(g_POPUP_MENU_CUSTOM_reentry_PROCEDURE, kPopupMenuTabReentry);
        holdKey(kTabKeyCode, false);
    });
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(*timeline_, 1, 2), 0);
    using Paths = std::vector<std::string>;
    EXPECT_EQ(seen, (std::vector<Paths>{{"Shot/Attack"}, {"Shot/Attack"}, {"Shot/Attack"}, {}}));
    EXPECT_EQ(g_POPUP_MENU_CUSTOM_reentry_PROCEDURE, 0) << "cleared when the menu closed";
}

// The instance menu of the master list text, as a click with F1 held opens it: the timeline's list
// "Pass", "Shot"; instance 2 has "Shot" twice and "Corner", which the list lacks. The drawn menu's
// choice is scripted: the item of the chosen text unless it is dimmed.
class InstanceMenu : public InstanceLabelMenu {
protected:
    InstanceMenu()
    {
        holdF1(true);
        timeline_->set_menu_list_text("Pass\rShot\r");
        for (const char* text : {"Shot", "Shot", "Corner"})
            timeline_->XLABEL__Add_CF_Array(1, 2, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get(), 1, 1, 0,
                                            nullptr);
        setDrawnPopupMenuChooser([this](POPUP_MENU_class__& menu) {
            shown_ = itemsOf(menu);
            for (SInt32 n = 1; n <= menu.Nu_menu_Items(); ++n)
                if (shown_[static_cast<size_t>(n - 1)].title == choice_ && !menu.Is_Item_dimmed(n))
                    return n;
            return 0;
        });
    }
    ~InstanceMenu() override
    {
        holdF1(false);
        setDrawnPopupMenuChooser({});
    }
    static void holdF1(bool down) { holdKey(kF1KeyCode, down); }
    static constexpr UInt16 kF1KeyCode = 122;
    void openTree()
    {
        timeline_->set_labels_tree_window(LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(window_));
        ASSERT_NE(LABELS_TREE__MASTER_LIST___Get_Front_Labels_Master_List_EDITOR(0), nullptr);
    }
    // The visible text labels of instance 2, in order.
    std::vector<std::string> visibleTexts()
    {
        std::vector<std::string> texts;
        for (const auto& label : timeline_->Get_instance_struct_Handle(1, 2)->labels)
            if (label->visible)
                texts.push_back(CFStringToUTF8(label->c_label_cfMut.get()));
        return texts;
    }

    struct ShownItem {
        std::string title;
        SInt32 mark;
        bool operator==(const ShownItem&) const = default;
    };
    static std::vector<ShownItem> itemsOf(const POPUP_MENU_class__& menu)
    {
        std::vector<ShownItem> items;
        for (SInt32 n = 1; n <= menu.Nu_menu_Items(); ++n)
            items.push_back({CFStringToUTF8(CFRef<CFStringRef>::adopt(menu.GetMenuItemText_cfStr(n)).get()), menu.item(n)->picture});
        return items;
    }
    static void controlKey(bool down) { holdKey(kControlKeyCode, down); }
    static constexpr UInt16 kControlKeyCode = 59;
    std::vector<ShownItem> shown_;
};

TEST_F(InstanceMenu, OffersTheListAndTheInstancesOtherLabelsWithTheirMarks)
{
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_EQ(Do_Custom_PopUpMenu_In_Instance(*timeline_, 1, 2), -1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Please open or create a labels tree.");
    EXPECT_TRUE(shown_.empty()) << "no menu without a labels tree";

    openTree();
    EXPECT_EQ(Do_Custom_PopUpMenu_In_Instance(*timeline_, 1, 2), 0);
    const std::vector<ShownItem> expected{
        {"Edit master list", 0}, {"Edit this instance", 0}, {"Edit instance note", 0}, {"-----", 0},
        {"Pass", 0},             {"Shot", kLabelMarkMore},  {"------", 0},             {"Corner", kLabelMarkOnce},
    };
    EXPECT_EQ(shown_, expected);
    EXPECT_EQ(Do_Custom_PopUpMenu_In_Instance(*timeline_, 1, 0), 0);
}

// Without F1 the menu offers the labels of the front labels master list, under its title.
TEST_F(InstanceMenu, WithoutF1TheFrontMasterListsLabelsAreOffered)
{
    openTree();
    SPREAD_SHEET_class__* list = SPREAD_SHEET_class__::of(LABELS_TREE__MASTER_LIST___Get_Front_Labels_Master_List_EDITOR(0));
    ASSERT_NE(list, nullptr);
    list->Set_Column_Title(1, CFSTR("Actions"));
    std::vector<std::string> cells;
    for (SInt32 row = 1; row <= list->c_nu_Rows; ++row)
        cells.push_back(CFStringToUTF8(CFRef<CFStringRef>::adopt(list->Get_Cell_as_cfString(1, row)).get()));
    holdF1(false);
    EXPECT_EQ(Do_Custom_PopUpMenu_In_Instance(*timeline_, 1, 2), 0);
    ASSERT_GE(shown_.size(), 5u);
    EXPECT_EQ(shown_[4].title, "Actions") << "the list's title heads its labels";
    std::vector<std::string> offered;
    for (std::size_t n = 5; n < shown_.size() && shown_[n].title != "------"; ++n)
        offered.push_back(shown_[n].title);
    std::erase(cells, "");
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(offered, cells);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Pass"), 0) << "the menu list text is not used";
}

// The labels tree's menu marks the instance's text labels, which carry no groups, by their text.
TEST_F(InstanceMenu, TheLabelsTreeMenuMarksTextLabelsWithoutGroups)
{
    timeline_->XLABEL__Add_CF_Array(1, 1, CFSTR("Pass"), 1, 1, 0, nullptr);   // another instance's
    openTree();
    std::map<std::string, bool> marked;
    platform::setContextMenuPresenter([&](NSMenu* menu) {
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
            if (!menu->itemAtIndex(i)->submenu())
                marked[CFStringToUTF8(menu->itemAtIndex(i)->title())] = shows(menu->itemAtIndex(i), "dot_blue.png");
    });
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(*timeline_, 1, 2), 0);
    EXPECT_EQ(marked, (std::map<std::string, bool>{{"Corner", true}, {"Pass", false}, {"Shot", true}}));
}

TEST_F(InstanceMenu, ALabelChosenIsAddedOrItsFirstVisibleCopyHidden)
{
    openTree();
    using Texts = std::vector<std::string>;
    struct Case {
        const char* choice;
        Texts after;
    };
    const Case cases[] = {
        {"Pass", {"Shot", "Shot", "Corner", "Pass"}},
        {"Shot", {"Shot", "Corner", "Pass"}},
        {"Corner", {"Shot", "Pass"}},
        {"-----", {"Shot", "Pass"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        choice_ = c.choice;
        Do_Custom_PopUpMenu_In_Instance(*timeline_, 1, 2);
        EXPECT_EQ(visibleTexts(), c.after);
    }
    EXPECT_EQ(timeline_->changed_since_save(), 1);
    timeline_->UNDO_or_REDO__from_dictionary_Item(0);
    EXPECT_EQ(visibleTexts(), (Texts{"Shot", "Corner", "Pass"})) << "one step undone";
}

// With control held, each label clicked is applied at once and the marks follow while the menu
// stays open; control released ends it without a choice; a fixed item clicked ends it with that item.
TEST_F(InstanceMenu, WithControlHeldLabelsAreToggledOneAfterAnotherWhileTheMenuStaysOpen)
{
    openTree();
    std::vector<std::vector<ShownItem>> marks;
    std::vector<SInt32> keptOpen;
    setDrawnPopupMenuChooser([&](POPUP_MENU_class__& menu) {
        controlKey(true);
        for (const SInt32 label : {5, 6, 8}) {   // Pass, Shot, Corner
            menu.hovered_item = label;
            keptOpen.push_back(menu.Handle_CUSTOM_Loop_More_Override_function(Point{5, 5}));
            marks.push_back(itemsOf(menu));
        }
        EXPECT_EQ(menu.close_on_control_release, 1);
        controlKey(false);
        return 0;
    });
    EXPECT_EQ(Do_Custom_PopUpMenu_In_Instance(*timeline_, 1, 2), 0);
    EXPECT_EQ(keptOpen, (std::vector<SInt32>{1, 1, 1}));
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"Shot", "Pass"})) << "Pass added, one Shot and Corner hidden";
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0][4].mark, kLabelMarkOnce) << "Pass marked as soon as it is added";
    EXPECT_EQ(marks[1][5].mark, kLabelMarkOnce) << "one Shot left";
    EXPECT_EQ(marks[2][7].mark, 0) << "Corner no longer carried";

    Instance_POPUP_Derived_POPUP_MENU_Class fixed;
    fixed.owner_window = window_;
    for (const char* text : {"Edit master list", "Edit this instance", "Edit instance note", "-----", "Pass"})
        fixed.Add_Menu_Item_Class(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get(), 0, 0);
    controlKey(true);
    fixed.hovered_item = 2;
    EXPECT_EQ(fixed.Handle_CUSTOM_Loop_More_Override_function(Point{-5, -5}), 0) << "a fixed item ends the menu";
    controlKey(false);
    fixed.hovered_item = 5;
    EXPECT_EQ(fixed.Handle_CUSTOM_Loop_More_Override_function(Point{5, 5}), 0) << "without control the menu ends";
}

// Tab ends the menu without a choice; the next spreadsheet comes forward and the menu shows again.
TEST_F(InstanceMenu, TabShowsTheMenuAgainWithTheNextSpreadsheetInFront)
{
    openTree();
    const WindowRef first = Front_Window_Of_Type(SPREAD_SHEET_WINDOW);
    const WindowRef second =
        LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(window_);
    ASSERT_NE(second, first);
    SelectWindow(second);
    std::vector<WindowRef> frontSheets;
    setDrawnPopupMenuChooser([&](POPUP_MENU_class__&) {
        frontSheets.push_back(Front_Window_Of_Type(SPREAD_SHEET_WINDOW));
        if (frontSheets.size() == 1)
            g_POPUP_MENU_CUSTOM_reentry_PROCEDURE = kPopupMenuTabReentry;
        return 0;
    });
    EXPECT_EQ(Do_Custom_PopUpMenu_In_Instance(*timeline_, 1, 2), 0);
    EXPECT_EQ(frontSheets, (std::vector<WindowRef>{second, first}));
    EXPECT_EQ(g_POPUP_MENU_CUSTOM_reentry_PROCEDURE, 0);
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"Shot", "Shot", "Corner"})) << "nothing chosen";
    // Both lists go, so that no later test finds one in front.
    for (WindowRef sheet : {second, first})
        if (IsValidWindowPtr(sheet))
            DisposeWindow(sheet);
    timeline_->set_labels_tree_window(nullptr);
}

}  // namespace
