// Keys, cursor and focus of the button area: the editing keys by modifier and mode, keys the window
// controller takes first, the cursor chosen for the pointer, tool tips, undo, and the name editor
// keeping the keyboard while the pointer comes back over the area.
#include "tests/codewindow/code_area_input.h"

#include "platform/appkit/event.h"

#include <string>

namespace {

constexpr UInt16 kKeyX = 7;
constexpr UInt16 kKeyReturn = 36;
constexpr UInt16 kKeyDelete = 51;
constexpr UInt16 kKeyEscape = 53;
constexpr UInt16 kKeyLeft = 123;
constexpr UInt16 kKeyRight = 124;
constexpr UInt16 kKeyDown = 125;
constexpr UInt16 kKeyUp = 126;

class CodeAreaKeys : public CodeAreaInput {
protected:
    CodeAreaKeys()
    {
        a = addButton(CFSTR("Pass"), CWButtonType_Code, CGRectMake(20, 20, 80, 40));
        b = addButton(CFSTR("Shot"), CWButtonType_Code, CGRectMake(160, 20, 80, 40));
        c = addButton(CFSTR("Left"), CWButtonType_Label, CGRectMake(20, 120, 80, 40));
        addLink(a, b, CWLinkType_Exclusive);
        window_->makeFirstResponder(area_);
    }

    std::string order() const
    {
        std::string names;
        for (NSUInteger i = 0; i < document_->countOfP_codeButtons(); ++i)
            names += CFStringToUTF8(document_->objectInP_codeButtonsAtIndex(i)->p_primaryName()).substr(0, 1);
        return names;
    }
    NSEvent* pointerAt(NSPoint point, NSEventModifierFlags flags = 0) const
    {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSEventTypeMouseMoved, area_->convertPoint_toView(point, nullptr), flags, 0, 0, nullptr, 0, 0, 1);
    }

    CWButton* a = nullptr;
    CWButton* b = nullptr;
    CWButton* c = nullptr;
};

TEST_F(CodeAreaKeys, EditingKeysMoveReorderOrDeleteTheSelection)
{
    struct Case {
        const char* name;
        UInt16 key;
        UInt32 modifiers;
        bool coding;
        CGPoint moved;       // of the selected button a
        const char* order;   // the document's button order afterwards
    };
    const Case cases[] = {
        {"up by one point", kKeyUp, 0, false, {0, -1}, "PSL"},
        {"Shift: up by ten", kKeyUp, shiftKey, false, {0, -10}, "PSL"},
        {"right by one", kKeyRight, 0, false, {1, 0}, "PSL"},
        {"Shift: left by ten", kKeyLeft, shiftKey, false, {-10, 0}, "PSL"},
        {"Shift: down by ten", kKeyDown, shiftKey, false, {0, 10}, "PSL"},
        {"Command is ignored", kKeyDown, cmdKey, false, {0, 1}, "PSL"},
        {"Control-Shift-up: to the front instead", kKeyUp, controlKey | shiftKey, false, {0, 0}, "SLP"},
        {"Control-right: forwards", kKeyRight, controlKey, false, {0, 0}, "SPL"},
        {"Escape does nothing", kKeyEscape, 0, false, {0, 0}, "PSL"},
        {"a letter does nothing", kKeyX, 0, false, {0, 0}, "PSL"},
        {"coding: nothing moves", kKeyUp, shiftKey, true, {0, 0}, "PSL"},
        {"coding: nothing is reordered", kKeyUp, controlKey, true, {0, 0}, "PSL"},
        {"coding: nothing is deleted", kKeyDelete, 0, true, {0, 0}, "PSL"},
    };
    for (const Case& test : cases) {
        select({a});
        area_->setP_isCoding(test.coding);
        ASSERT_TRUE(platform::injectKeyStroke(test.key, test.modifiers)) << test.name;
        area_->setP_isCoding(false);
        EXPECT_EQ(a->p_frame(), CGRectMake(20 + test.moved.x, 20 + test.moved.y, 80, 40)) << test.name;
        EXPECT_EQ(order(), test.order) << test.name;
        a->setP_frame(CGRectMake(20, 20, 80, 40));
        for (CWButton* button : {a, b, c})
            area_->moveButtonToFront(button);
    }
}

TEST_F(CodeAreaKeys, DeleteRemovesTheSelectedButtonsWithTheirLinksAndUndoBringsThemBack)
{
    select({a});
    startUndoCounting();
    ASSERT_TRUE(platform::injectKeyStroke(kKeyDelete, 0));
    EXPECT_EQ(order(), "SL");
    EXPECT_EQ(document_->countOfP_codeButtonLinks(), 0u);

    area_->undo(nullptr);
    EXPECT_EQ(order(), "PSL");
    EXPECT_EQ(document_->countOfP_codeButtonLinks(), 1u);
}

TEST_F(CodeAreaKeys, AKeyTheWindowControllerTakesNeverReachesTheEditingKeys)
{
    select({a});
    ASSERT_TRUE(platform::injectKeyStroke(kKeyUp, optionKey | shiftKey));   // cycles the window's mode
    EXPECT_EQ(a->p_frame(), CGRectMake(20, 20, 80, 40));
}

TEST_F(CodeAreaKeys, TheCursorFollowsHandlesModifiersAndButtons)
{
    c->setP_frameIsLocked(true);
    struct Case {
        const char* name;
        std::vector<const NSObject*> selected;
        NSPoint point;
        NSEventModifierFlags flags;
        NSCursor* cursor;
    };
    const Case cases[] = {
        {"right handle of the selection", {a}, NSMakePoint(100, 40), 0, NSCursor::resizeLeftRightCursor()},
        {"top handle", {a}, NSMakePoint(60, 20), NSEventModifierFlagShift, NSCursor::resizeUpDownCursor()},
        {"selected unlocked button", {a}, NSMakePoint(50, 45), 0, NSCursor::openHandCursor()},
        {"Shift over a button", {a}, NSMakePoint(50, 45), NSEventModifierFlagShift, NSCursor::crosshairCursor()},
        {"unselected button", {a}, NSMakePoint(200, 45), 0, NSCursor::arrowCursor()},
        {"selected locked button", {c}, NSMakePoint(50, 145), 0, NSCursor::arrowCursor()},
        {"empty space", {a}, NSMakePoint(300, 250), 0, NSCursor::crosshairCursor()},
    };
    for (const Case& test : cases) {
        select(test.selected);
        area_->cursorUpdate(pointerAt(test.point, test.flags));
        EXPECT_EQ(area_->p_currentCursor(), test.cursor) << test.name;
    }

    area_->setP_isCoding(true);
    area_->cursorUpdate(pointerAt(NSMakePoint(200, 45)));
    EXPECT_EQ(area_->p_currentCursor(), NSCursor::crosshairCursor()) << "coding sets no cursor";
    area_->setP_isCoding(false);
}

TEST_F(CodeAreaKeys, OnlyAButtonWithAToolTipShowsOne)
{
    a->setP_toolTip(CFSTR("Hold for a long pass"));
    b->setP_toolTip(CFSTR(""));
    bool wrap = true;
    const CFStringRef tip = area_->toolTipAtPoint_wrapText(NSMakePoint(50, 45), &wrap);
    EXPECT_EQ(tip ? CFStringToUTF8(tip) : "", "Hold for a long pass");
    EXPECT_EQ(area_->toolTipAtPoint_wrapText(NSMakePoint(200, 45), &wrap), nullptr);
    EXPECT_EQ(area_->toolTipAtPoint_wrapText(NSMakePoint(300, 250), &wrap), nullptr);
}

TEST_F(CodeAreaKeys, TheNameEditorKeepsTheKeyboardWhenThePointerComesBack)
{
    area_->prv_beginEditingNameOfButton(a);
    ASSERT_EQ(area_->prv_buttonWithNameBeingEdited(), a);
    area_->mouseEntered(pointerAt(NSMakePoint(200, 45)));
    EXPECT_NE(window_->firstResponder(), area_);
    ASSERT_TRUE(platform::injectKeyStroke(kKeyX, 0));
    ASSERT_TRUE(platform::injectKeyStroke(kKeyReturn, 0));
    EXPECT_EQ(CFStringToUTF8(a->p_primaryName()), "x");
    EXPECT_EQ(a->p_frame(), CGRectMake(20, 20, 80, 40));
}

}  // namespace
