// Editing the button area with the mouse through injected input: clicks and rubber bands select,
// drags move buttons or a button's name as one undo step, right drags draw links of the type the
// modifiers choose, and the pointer tracks the hovered button.
#include "tests/codewindow/code_area_input.h"

#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event_pump.h"
#include "spreadsheet/labels_tree.h"

#include <string>

namespace {

constexpr UInt16 kOptionKey = 58;

class CodeAreaMouse : public CodeAreaInput {
protected:
    CodeAreaMouse()
    {
        a = addButton(CFSTR("Pass"), CWButtonType_Code, CGRectMake(20, 20, 80, 40));
        b = addButton(CFSTR("Shot"), CWButtonType_Code, CGRectMake(160, 20, 80, 40));
        c = addButton(CFSTR("Left"), CWButtonType_Label, CGRectMake(20, 120, 80, 40));
        off = addButton(CFSTR("Off"), CWButtonType_Inactive, CGRectMake(160, 120, 80, 40));
        ab = addLink(a, b, CWLinkType_Exclusive);
        platform::setContextMenuPresenter([this](NSMenu*) { ++menusShown; });
    }
    ~CodeAreaMouse() override { platform::setContextMenuPresenter({}); }

    std::size_t linkCount() const { return document_->countOfP_codeButtonLinks(); }
    CWLink* lastLink() const { return document_->objectInP_codeButtonLinksAtIndex(linkCount() - 1); }

public:
    CWButton* a = nullptr;
    CWButton* b = nullptr;
    CWButton* c = nullptr;
    CWButton* off = nullptr;
    CWLink* ab = nullptr;
    int menusShown = 0;
};

TEST_F(CodeAreaMouse, ClicksChangeTheSelectionByModifier)
{
    struct Case {
        const char* name;
        std::vector<CWButton* CodeAreaMouse::*> before;
        CWButton* CodeAreaMouse::*clicked;   // null: empty space
        UInt32 modifiers;
        std::vector<CWButton* CodeAreaMouse::*> after;
    };
    using M = CodeAreaMouse;
    const Case cases[] = {
        {"plain click selects alone", {&M::a, &M::b}, &M::c, 0, {&M::c}},
        {"click on a selected button keeps the selection", {&M::a, &M::b}, &M::a, 0, {&M::a, &M::b}},
        {"Command-click deselects only it", {&M::a, &M::b}, &M::a, cmdKey, {&M::b}},
        {"Command-click adds", {&M::a}, &M::c, cmdKey, {&M::a, &M::c}},
        {"Shift-click adds", {&M::a}, &M::b, shiftKey, {&M::a, &M::b}},
        {"click on empty space deselects", {&M::a, &M::b}, nullptr, 0, {}},
    };
    for (const Case& test : cases) {
        std::vector<const NSObject*> before, after;
        for (auto member : test.before)
            before.push_back(this->*member);
        for (auto member : test.after)
            after.push_back(this->*member);
        select(before);
        click(test.clicked ? centre(this->*test.clicked) : NSMakePoint(300, 250), test.modifiers);
        EXPECT_EQ(selection(), sorted(after)) << test.name;
    }
}

TEST_F(CodeAreaMouse, RubberBandSelectsWhatItEnclosesAndShiftKeepsTheEarlierButtons)
{
    select({ab, c});
    drag({NSMakePoint(10, 10), NSMakePoint(60, 40), NSMakePoint(110, 70)});   // around a only
    EXPECT_EQ(selection(), sorted({a}));
    EXPECT_EQ(area_->tempVar(TEMP_VAR_DENORMALISED_SELECTION_RECT_XB), nullptr);

    select({c, ab});
    drag({NSMakePoint(250, 10), NSMakePoint(150, 70)}, shiftKey);   // around b, dragged leftwards
    EXPECT_EQ(selection(), sorted({b, c})) << "the link ends deselected";
}

TEST_F(CodeAreaMouse, DraggingAButtonMovesTheSelectionAsOneUndoStep)
{
    select({a, c});
    startUndoCounting();
    const NSPoint start = centre(a);
    drag({start, NSMakePoint(start.x + 5, start.y + 3), NSMakePoint(start.x + 30, start.y + 12)});
    EXPECT_EQ(a->p_frame(), CGRectMake(50, 32, 80, 40));
    EXPECT_EQ(c->p_frame(), CGRectMake(50, 132, 80, 40));
    EXPECT_EQ(b->p_frame(), CGRectMake(160, 20, 80, 40));
    EXPECT_EQ(selection(), sorted({a, c}));

    undo()->undo();
    EXPECT_EQ(a->p_frame(), CGRectMake(20, 20, 80, 40));
    EXPECT_EQ(c->p_frame(), CGRectMake(20, 120, 80, 40));
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(CodeAreaMouse, OptionCommandDragMovesOnlyTheNameAndLeavesTheSelection)
{
    select({b});
    startUndoCounting();
    const NSRect text = area_->f_cellForButton(a)->p_textRect();
    const NSPoint name = NSMakePoint(text.origin.x + text.size.width / 2, text.origin.y + text.size.height / 2);
    drag({name, NSMakePoint(name.x + 4, name.y + 2), NSMakePoint(name.x + 10, name.y - 6)}, optionKey | cmdKey);
    EXPECT_EQ(a->p_textOffset(), CGPointMake(10, -6));
    EXPECT_EQ(a->p_frame(), CGRectMake(20, 20, 80, 40));
    EXPECT_EQ(selection(), sorted({b}));

    undo()->undo();
    EXPECT_EQ(a->p_textOffset(), CGPointMake(0, 0));
    EXPECT_FALSE(undo()->canUndo());
    undo()->redo();
    EXPECT_EQ(a->p_textOffset(), CGPointMake(10, -6));
}

TEST_F(CodeAreaMouse, RightDragDrawsALinkOfTheTypeTheModifiersChoose)
{
    startUndoCounting();
    drag({centre(a), NSMakePoint(62, 45), NSMakePoint(70, 100), centre(c)}, 0, true);
    ASSERT_EQ(linkCount(), 2u);
    EXPECT_EQ(lastLink()->fromButton(), a);
    EXPECT_EQ(lastLink()->toButton(), c);
    EXPECT_EQ(lastLink()->type(), CWLinkType_Exclusive);
    EXPECT_EQ(menusShown, 0);
    EXPECT_EQ(area_->tempVar(TEMP_VAR_LINK_CELL_BEING_CREATED_XB), nullptr);
    EXPECT_FALSE(area_->f_cellForButton(c)->p_highlightedForLink());
    undo()->undo();
    EXPECT_EQ(linkCount(), 1u);

    // Option pressed during the drag makes an activation link.
    clock_.advance(2);
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::press, global(centre(c)), 0, true));
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::drag, global(NSMakePoint(62, 142)), 0, true));
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::drag, global(NSMakePoint(60, 90)), 0, true));
    ASSERT_TRUE(platform::injectKey(kOptionKey, optionKey, true));
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::drag, global(centre(a)), optionKey, true));
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::release, global(centre(a)), optionKey, true));
    ASSERT_TRUE(platform::injectKey(kOptionKey, 0, false));
    ASSERT_EQ(linkCount(), 2u);
    EXPECT_EQ(lastLink()->fromButton(), c);
    EXPECT_EQ(lastLink()->type(), CWLinkType_Activation);
}

TEST_F(CodeAreaMouse, RightDragsThatMakeNoValidLinkAddNothingAndOpenNoMenu)
{
    struct Case {
        const char* name;
        CWButton* CodeAreaMouse::*from;
        CWButton* CodeAreaMouse::*to;
    };
    using M = CodeAreaMouse;
    const Case cases[] = {
        {"from an inactive button", &M::off, &M::a},
        {"to an inactive button", &M::a, &M::off},
        {"a second link between two code buttons", &M::b, &M::a},
        {"back onto itself", &M::a, &M::a},
    };
    for (const Case& test : cases) {
        const NSPoint from = centre(this->*test.from);
        drag({from, NSMakePoint(from.x + 3, from.y + 3), NSMakePoint(130, 90), centre(this->*test.to)}, 0, true);
        EXPECT_EQ(linkCount(), 1u) << test.name;
        EXPECT_EQ(menusShown, 0) << test.name;
        for (CWButton* button : {a, b, c, off})
            EXPECT_FALSE(area_->f_cellForButton(button)->p_highlightedForLink()) << test.name;
    }
}

TEST_F(CodeAreaMouse, ControlClicksAndRightClicksOpenTheMenuAtRelease)
{
    clock_.advance(2);
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::press, global(centre(b)), controlKey));
    EXPECT_EQ(menusShown, 0) << "nothing at the press";
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::release, global(centre(b)), controlKey));
    EXPECT_EQ(menusShown, 1);
    EXPECT_EQ(selection(), sorted({b})) << "the clicked button is selected for its menu";

    click(centre(c), 0, true);
    EXPECT_EQ(menusShown, 2);
}

TEST_F(CodeAreaMouse, WhileCodingDragsNeitherMoveNorSelect)
{
    select({});
    area_->setP_isCoding(true);
    const NSPoint start = centre(a);
    drag({start, NSMakePoint(start.x + 30, start.y + 12)});
    drag({NSMakePoint(10, 10), NSMakePoint(110, 70)});
    drag({start, NSMakePoint(start.x + 3, start.y + 3), centre(c)}, 0, true);
    area_->setP_isCoding(false);
    EXPECT_EQ(a->p_frame(), CGRectMake(20, 20, 80, 40));
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(linkCount(), 1u);
    EXPECT_EQ(menusShown, 1) << "a right release while coding shows the menu";
}

TEST_F(CodeAreaMouse, DoubleClickOnALinkShowsNoInspector)
{
    KQInspectorWindow::sharedInspectorWindow()->orderOut();
    // A window hidden before it was mapped is hidden at the run loop's next turn: this test's,
    // not the next test's.
    platform::eventPump().processPendingEvents();
    const NSPoint onLink = NSMakePoint(130, 40);
    ASSERT_EQ(area_->prv_cellAtPoint(onLink), area_->prv_cellForObject(ab));
    for (NSInteger count : {1, 2})
        window_->sendEvent(
            NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                NSEventTypeLeftMouseDown, area_->convertPoint_toView(onLink, nullptr), 0, 0, 0, nullptr, 0, count, 1));
    EXPECT_FALSE(KQInspectorWindow::sharedInspectorWindow()->isVisible());
}

TEST_F(CodeAreaMouse, ThePointerTracksTheHoveredButton)
{
    clock_.advance(2);
    ASSERT_TRUE(platform::injectMouseMove(global(NSMakePoint(300, 250)), 0));
    ASSERT_TRUE(platform::injectMouseMove(global(centre(b)), 0));
    EXPECT_EQ(area_->p_buttonHoveredOver(), b);
    ASSERT_TRUE(platform::injectMouseMove(global(NSMakePoint(130, 40)), 0));
    EXPECT_EQ(area_->p_buttonHoveredOver(), nullptr) << "a link is not a button";
    area_->mouseExited(nullptr);
    EXPECT_EQ(area_->p_buttonHoveredOver(), nullptr);
}

// An Option-right-click on a button pops up the labels tree, whose label renames the button;
// without Option or without an open labels tree the ordinary menu shows.
TEST_F(CodeAreaMouse, AnOptionRightClickRenamesTheButtonFromTheLabelsTree)
{
    const struct {
        const char* name;
        UInt32 modifiers;
        bool tree;
        const char* title;
        int menus;
    } cases[] = {
        {"Option with a tree", optionKey, true, "Corner", 0},
        {"no Option", 0, true, "Pass", 1},
        {"no tree", optionKey, false, "Pass", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a->setP_primaryName(CFSTR("Pass"));
        menusShown = 0;
        std::unique_ptr<OpaqueWindowPtr, void (*)(WindowRef)> tree(c.tree ? LABELS_TREE__New_Labels_Tree_Window() : nullptr,
                                                                    DisposeWindow);
        if (c.tree) {
            ASSERT_NE(tree, nullptr);
            const void* path[] = {CFSTR("Corner"), CFSTR("Set piece")};
            const auto label = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, path, 2, &kCFTypeArrayCallBacks));
            XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(tree.get(), label.get(), 0);
        }
        platform::setContextMenuPresenter([this](NSMenu* menu) {
            NSMenuItem* group = menu->numberOfItems() ? menu->itemAtIndex(0) : nullptr;
            if (group && group->submenu() && CFStringToUTF8(group->title()) == "Set piece")
                group->submenu()->itemAtIndex(0)->performAction();
            else
                ++menusShown;
        });
        click(centre(a), c.modifiers, true);
        EXPECT_EQ(CFStringToUTF8(a->p_primaryName()), c.title);
        EXPECT_EQ(menusShown, c.menus);
    }
}

}  // namespace
