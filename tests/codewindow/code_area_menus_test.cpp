// The button area's context menus and in-place name editing on a shown code window: the items a
// right click offers, an item chosen from the menu changing the document as one undo step, a name
// typed over the button kept with Return or dropped with Escape, and a rename chosen from the
// button's alternate names running the scripts again.
#include "codewindow/shown_code_window.h"

#include "codewindow/labels_tree.h"
#include "scripting/script_manager.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/event.h"
#include "platform/appkit/input_injection.h"
#include "platform/cf/string.h"
#include "support/environment.h"

#include <string>
#include <vector>

namespace {

constexpr UInt16 kKeyX = 7;
constexpr UInt16 kKeyReturn = 36;
constexpr UInt16 kKeyEscape = 53;

std::string text(CFStringRef string) { return string ? CFStringToUTF8(string) : std::string(); }

// The item reached by the titles, level by level; null when there is none.
NSMenuItem* itemByTitles(NSMenu* menu, std::vector<std::string> titles)
{
    NSMenuItem* found = nullptr;
    for (const std::string& title : titles) {
        found = nullptr;
        for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i)
            if (text(menu->itemAtIndex(i)->title()) == title)
                found = menu->itemAtIndex(i);
        if (!found)
            return nullptr;
        menu = found->submenu();
    }
    return found;
}

class CodeAreaMenus : public ShownCodeWindow {
protected:
    CodeAreaMenus()
    {
        one = addButton(CFSTR("Pass"), CWButtonType_Code, CGRectMake(10, 10, 80, 40));
        two = addButton(CFSTR("Shot"), CWButtonType_Code, CGRectMake(120, 10, 80, 40));
        three = addButton(CFSTR("Left"), CWButtonType_Label, CGRectMake(10, 100, 80, 40));
    }
    ~CodeAreaMenus() override { platform::setContextMenuPresenter({}); }

    // A right click in the middle of the button, the menu shown to the presenter.
    void rightClick(const CWButton* button, const std::function<void(NSMenu*)>& presenter)
    {
        const CGRect frame = button->p_frame();
        const NSPoint inWindow = area_->convertPoint_toView(
            NSMakePoint(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2), nullptr);
        const NSEvent* event = NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSEventTypeRightMouseDown, inWindow, 0, 0, 0, nullptr, 0, 1, 1);
        platform::setContextMenuPresenter(presenter);
        area_->prv_showContextMenu(event);
    }
    // Chooses the item reached by the titles in the menu of a right click on the button.
    void choose(const CWButton* button, std::vector<std::string> titles)
    {
        bool chosen = false;
        rightClick(button, [&](NSMenu* menu) {
            NSMenuItem* item = itemByTitles(menu, titles);
            ASSERT_NE(item, nullptr) << titles.back();
            chosen = item->performAction();
        });
        EXPECT_TRUE(chosen) << titles.back();
    }

public:
    CWButton* one = nullptr;
    CWButton* two = nullptr;
    CWButton* three = nullptr;
};

TEST_F(CodeAreaMenus, TheButtonMenuNamesItsItemsForTheSelection)
{
    struct Case {
        std::vector<CWButton* CodeAreaMenus::*> selected;
        bool lockFirst;
        const char* edit;
        const char* lock;
        const char* remove;
        bool alignEnabled;
    };
    const Case cases[] = {
        {{&CodeAreaMenus::one}, false, "Edit button", "Lock button", "Delete button", false},
        {{&CodeAreaMenus::one, &CodeAreaMenus::two, &CodeAreaMenus::three}, false, "Edit multiple buttons",
         "Lock all buttons", "Delete all", true},
        {{&CodeAreaMenus::one}, true, "Edit button", "Unlock button", "Delete button", false},
    };
    for (const Case& c : cases) {
        std::vector<const NSObject*> objects;
        for (auto member : c.selected)
            objects.push_back(this->*member);
        select(objects);
        one->setP_frameIsLocked(c.lockFirst);
        rightClick(one, [&](NSMenu* menu) {
            EXPECT_NE(itemByTitles(menu, {c.edit}), nullptr) << c.edit;
            EXPECT_NE(itemByTitles(menu, {c.lock}), nullptr) << c.lock;
            EXPECT_NE(itemByTitles(menu, {c.remove}), nullptr) << c.remove;
            NSMenuItem* align = itemByTitles(menu, {"Align"});
            ASSERT_NE(align, nullptr);
            EXPECT_EQ(align->isEnabled(), c.alignEnabled);
            NSMenuItem* code = itemByTitles(menu, {"Button type", "Code button"});
            ASSERT_NE(code, nullptr);
            EXPECT_EQ(code->state(), c.selected.size() == 1 ? NSOnState : NSOffState);
            EXPECT_NE(itemByTitles(menu, {"Paste"}), nullptr);
        });
    }
}

TEST_F(CodeAreaMenus, ChangingTheTypeOfTheSelectedButtonsIsOneUndoStep)
{
    select({one, two});
    startUndoCounting();
    choose(one, {"Button type", "Action button"});
    EXPECT_EQ(one->p_codeButtonType(), CWButtonType_Action);
    EXPECT_EQ(two->p_codeButtonType(), CWButtonType_Action);
    EXPECT_EQ(three->p_codeButtonType(), CWButtonType_Label);

    undo()->undo();
    EXPECT_EQ(one->p_codeButtonType(), CWButtonType_Code);
    EXPECT_EQ(two->p_codeButtonType(), CWButtonType_Code);
    EXPECT_FALSE(undo()->canUndo());
    undo()->redo();
    EXPECT_EQ(two->p_codeButtonType(), CWButtonType_Action);
}

TEST_F(CodeAreaMenus, LockingAndDeletingFromTheMenu)
{
    select({one, two});
    addLink(one, three, CWLinkType_Activation);
    startUndoCounting();
    choose(one, {"Lock all buttons"});
    EXPECT_TRUE(one->p_frameIsLocked());
    EXPECT_TRUE(two->p_frameIsLocked());
    undo()->undo();
    EXPECT_FALSE(one->p_frameIsLocked());

    select({one});
    choose(one, {"Delete button"});
    EXPECT_EQ(document_->countOfP_codeButtons(), 2u);
    EXPECT_EQ(document_->countOfP_codeButtonLinks(), 0u);
}

TEST_F(CodeAreaMenus, ANameTypedOverTheButtonIsKeptWithReturnAndDroppedWithEscape)
{
    select({one});
    startUndoCounting();
    choose(one, {"Edit name"});
    ASSERT_EQ(area_->prv_buttonWithNameBeingEdited(), one);
    ASSERT_TRUE(platform::injectKeyStroke(kKeyX, 0));
    ASSERT_TRUE(platform::injectKeyStroke(kKeyX, 0));
    ASSERT_TRUE(platform::injectKeyStroke(kKeyReturn, 0));
    EXPECT_EQ(text(one->p_primaryName()), "xx");
    EXPECT_EQ(area_->prv_buttonWithNameBeingEdited(), nullptr);
    EXPECT_TRUE(area_->subviews().empty());
    undo()->undo();
    EXPECT_EQ(text(one->p_primaryName()), "Pass");
    EXPECT_FALSE(undo()->canUndo());

    choose(one, {"Edit name"});
    ASSERT_TRUE(platform::injectKeyStroke(kKeyX, 0));
    ASSERT_TRUE(platform::injectKeyStroke(kKeyEscape, 0));
    EXPECT_EQ(text(one->p_primaryName()), "Pass");
    EXPECT_EQ(area_->prv_buttonWithNameBeingEdited(), nullptr);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(CodeAreaMenus, ARenameFromTheAlternateNamesRunsTheScriptsAgain)
{
    script_controller_WX& scripts = script_controller_WX::sharedManager();
    EXPECT_TRUE(testsupport::runUntil([&] { return !scripts.is_executing(); }));
    NSDocumentController::sharedDocumentController()->addDocument(document_);
    const auto node = CFRef<CWLabelsTreeNode*>::adopt(CWLabelsTreeNode::init());
    node->setLabel(CFSTR("Long pass"));
    const void* nodes[] = {node.get()};
    one->setP_renames(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nodes, 1, &kCFTypeArrayCallBacks)).get());
    two->p_scriptData()->setScript_code(CFSTR("SHOW(6 * 7)"));

    select({one});
    choose(one, {"Rename", "Long pass"});
    EXPECT_EQ(text(one->p_primaryName()), "Long pass");
    EXPECT_TRUE(scripts.is_executing());
    EXPECT_TRUE(testsupport::runUntil([&] { return !scripts.is_executing() && two->p_output(); }));
    EXPECT_EQ(text(two->p_output()), "42");
    NSDocumentController::sharedDocumentController()->removeDocument(document_);
}

}  // namespace
