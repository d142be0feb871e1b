// The code window's items with views: modes, link modes and the highlighters, hotkeys, opacity.
#include "codewindow/code_button.h"
#include "codewindow/code_window_toolbar_items.h"
#include "codewindow/document_data.h"
#include "codewindow/shown_code_window.h"
#include "core/flags.h"
#include "support/scoped_preference.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/notification_center.h"
#include "ui/hotkeys.h"

#include <string>
#include <vector>

namespace {

class CodeWindowToolbarItems : public ShownCodeWindow {
protected:
    ~CodeWindowToolbarItems() override { g_CAPTURING_HD = 0; }

    CodeWindowModeToolbarItem_XB* modes() { return controller_->p_modeItem(); }
    CodeWindowLinkVisibilityToolbarItem_XB* links() { return controller_->p_linkVisibilityItem(); }
    static const NSEvent* mouse(NSEventType type, NSPoint where)
    {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, where, 0, 0, 0, nullptr, 0, 1, 1);
    }
    // A click on the segment with the tag, in window coordinates.
    void clickSegment(KQSegmentedControl* control, SInt32 tag)
    {
        const auto& segments = control->segments();
        const CGFloat width = control->frame().size.width / CGFloat(segments.size());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            if (segments[i]->tag() != tag)
                continue;
            const NSPoint local = NSMakePoint(width * CGFloat(i) + width / 2, control->frame().size.height / 2);
            const NSPoint where = control->convertPoint_toView(local, nullptr);
            control->mouseDown(mouse(NSEventTypeLeftMouseDown, where));
            control->mouseUp(mouse(NSEventTypeLeftMouseUp, where));
        }
    }
    static CFTypeID typeOf(const NSObject* object) { return object ? object->typeID() : 0; }
};

TEST_F(CodeWindowToolbarItems, TheModesItemSwitchesTheWindowAndShowsTheModeInForce)
{
    EXPECT_EQ(modes()->p_codeWindowMode(), CodeWindowModeEdit_XB);
    EXPECT_EQ(CFStringToUTF8(modes()->label()), "Edit mode");
    clickSegment(modes()->view(), CodeWindowModeCode_XB);
    EXPECT_EQ(controller_->p_mode(), CodeWindowModeCode_XB);
    EXPECT_EQ(CFStringToUTF8(modes()->label()), "Code mode");

    clickSegment(modes()->view(), CodeWindowModeCapture_XB);
    EXPECT_EQ(controller_->p_mode(), CodeWindowModeCode_XB) << "no capture runs: refused";
    ASSERT_EQ(modes()->view()->selectedSegments().size(), 1u);
    EXPECT_EQ(modes()->view()->selectedSegments()[0]->tag(), CodeWindowModeCode_XB) << "the mode in force stays selected";

    controller_->switchToMode_affectFrontTimeline(CodeWindowModeLabel_XB, false);
    EXPECT_EQ(modes()->p_codeWindowMode(), CodeWindowModeLabel_XB) << "a switch elsewhere shows on the item";
}

TEST_F(CodeWindowToolbarItems, CyclingSkipsModesThatCannotBeEntered)
{
    struct Case {
        const char* what;
        SInt32 capturing;
        bool allowCoding;
        bool canEdit;
        SInt32 from;
        int direction;
        SInt32 expected;
    };
    const Case cases[] = {
        {"outside a capture, never capture", 0, true, true, CodeWindowModeEdit_XB, 1, CodeWindowModeCode_XB},
        {"read-only: edit is skipped", 0, true, false, CodeWindowModeReport_XB, 1, CodeWindowModeCode_XB},
        {"backward from code wraps over capture to edit", 0, true, true, CodeWindowModeCode_XB, -1, CodeWindowModeEdit_XB},
        {"capture without allow_coding skips code", 1, false, true, CodeWindowModeCapture_XB, 1, CodeWindowModeLabel_XB},
    };
    const ScopedPreference allowCoding(CFSTR("Capture"), CFSTR("allow_coding"));
    for (const Case& c : cases) {
        g_CAPTURING_HD = c.capturing;
        allowCoding.setBool(c.allowCoding);
        modes()->setP_canEnterEditMode(c.canEdit);
        modes()->setP_codeWindowMode(c.from);
        CodeWindowModeToolbarItem_XB* item = modes();
        struct Delegate : CodeWindowModeToolbarItemDelegate_XB {
            bool f_switchToCodeWindowMode(SInt32 mode) override
            {
                asked = mode;
                return true;
            }
            SInt32 asked = -1;
        } delegate;
        item->setP_delegate(&delegate);
        if (c.direction > 0)
            item->cycleToNextMode();
        else
            item->cycleToPreviousMode();
        item->setP_delegate(controller_);
        EXPECT_EQ(delegate.asked, c.expected) << c.what;
    }
}

// The pointer resting on each mode icon shows the mode's name, and the refusal once editing is.
TEST_F(CodeWindowToolbarItems, EachModeIconShowsItsNameAsTooltip)
{
    KQSegmentedControl* control = modes()->view();
    const auto& segments = control->segments();
    const CGFloat width = control->frame().size.width / CGFloat(segments.size());
    const auto shownAt = [&](std::size_t i) {
        bool wrap = true;
        const CFStringRef text =
            control->toolTipAtPoint_wrapText(NSMakePoint(width * CGFloat(i) + width / 2, control->frame().size.height / 2), &wrap);
        return text ? CFStringToUTF8(text) : std::string();
    };
    const std::vector<std::string> names = {"Capture mode", "Code mode", "Label mode", "Report mode", "Edit mode"};
    ASSERT_EQ(segments.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(shownAt(i), names[i]);
    modes()->setP_canEnterEditMode(false);
    EXPECT_EQ(shownAt(4), "This is a read-only code window. Editing is disabled.");
    modes()->setP_canEnterEditMode(true);
}

TEST_F(CodeWindowToolbarItems, AReadOnlyWindowShowsEditingRefused)
{
    modes()->setP_canEnterEditMode(false);
    KQSegment* edit = modes()->view()->segmentWithTag(CodeWindowModeEdit_XB);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(CFStringToUTF8(edit->tooltip()), "This is a read-only code window. Editing is disabled.");
    EXPECT_NE(edit->icon(), nullptr);
    EXPECT_FALSE(modes()->view()->isSegmentEnabled(4));
    modes()->setP_canEnterEditMode(true);
    EXPECT_TRUE(modes()->view()->isSegmentEnabled(4));
    EXPECT_EQ(CFStringToUTF8(modes()->view()->segmentWithTag(CodeWindowModeEdit_XB)->tooltip()), "Edit mode");
}

TEST_F(CodeWindowToolbarItems, TheCodeSegmentFollowsTheRecorders)
{
    const ScopedPreference allowCoding(CFSTR("Capture"), CFSTR("allow_coding"), false);
    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("RECORDER_didStart_notification"), nullptr);
    EXPECT_FALSE(modes()->view()->isSegmentEnabled(1)) << "recording without allow_coding";
    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("RECORDER_didStop_notification"), nullptr);
    EXPECT_TRUE(modes()->view()->isSegmentEnabled(1));
}

TEST_F(CodeWindowToolbarItems, LinkModesOrderTheAreaAndGoBackToTheDocument)
{
    CWButton* a = addButton(CFSTR("A"), CWButtonType_Code, CGRectMake(0, 0, 50, 20));
    CWButton* b = addButton(CFSTR("B"), CWButtonType_Code, CGRectMake(100, 0, 50, 20));
    CWLink* link = addLink(a, b, CWLinkType_Activation);
    struct Case {
        SInt32 mode;
        const char* title;
        std::vector<const void*> order;
    };
    const Case cases[] = {
        {CWLinkVisibility_Hidden, "Links Hidden", {a, b}},
        {CWLinkVisibility_Above, "Links Above", {a, b, link}},
        {CWLinkVisibility_Below, "Links Below", {link, a, b}},
    };
    for (const Case& c : cases) {
        clickSegment(links()->view(), c.mode);
        EXPECT_EQ(document_->p_linkVisibilityMode(), c.mode) << c.title;
        EXPECT_EQ(CFStringToUTF8(links()->label()), c.title);
        const CFRef<CFArrayRef> order = area_->prv_orderedObjectsWithHighlightMarker();
        EXPECT_EQ(std::vector<const void*>(order->values().begin(), order->values().end()), c.order) << c.title;
    }
    document_->setP_linkVisibilityMode(CWLinkVisibility_Hidden);
    EXPECT_EQ(links()->p_linkVisibilityMode(), CWLinkVisibility_Hidden) << "the item follows the document";
    EXPECT_EQ(typeOf(area_->p_highlighter()), typeOf(links()->p_highlighter()));
}

TEST_F(CodeWindowToolbarItems, HoldingHotkeysShowsOnlyButtonsWithHotkeysThenRestoresTheLinkMode)
{
    CWButton* keyed = addButton(CFSTR("Keyed"), CWButtonType_Code, CGRectMake(0, 0, 50, 20));
    addButton(CFSTR("Plain"), CWButtonType_Code, CGRectMake(100, 0, 50, 20));
    keyed->setP_hotkey(Hotkey_XB::f_hotkeyWithKeyEvent(
        NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("a"), CFSTR("a"), false, 0)));
    document_->setP_linkVisibilityMode(CWLinkVisibility_Above);
    const CFTypeID before = typeOf(area_->p_highlighter());

    NSView* button = controller_->p_keysItem()->view();
    const NSPoint centre = button->convertPoint_toView(NSMakePoint(5, 5), nullptr);
    button->mouseDown(mouse(NSEventTypeLeftMouseDown, centre));
    ASSERT_NE(area_->p_highlighter(), nullptr);
    EXPECT_TRUE(area_->p_highlighter()->f_forceShowHotkeys());
    const CFRef<CFArrayRef> order = area_->prv_orderedObjectsWithHighlightMarker();
    EXPECT_EQ(std::vector<const void*>(order->values().begin(), order->values().end()), std::vector<const void*>{keyed});

    button->mouseUp(mouse(NSEventTypeLeftMouseUp, centre));
    EXPECT_EQ(typeOf(area_->p_highlighter()), before);
}

TEST_F(CodeWindowToolbarItems, OpacityStepsStopAtTwoTenths)
{
    CodeWindowOpacityToolbarItem_XB* opacity = controller_->p_opacityItem();
    for (int i = 0; i < 30; ++i)
        opacity->prv_changeWindowOpacity(1);
    EXPECT_FLOAT_EQ(opacity->p_windowOpacity(), 0.2f);
    EXPECT_FLOAT_EQ(document_->p_windowOpacity(), 0.2f);
    EXPECT_FLOAT_EQ(float(window_->alphaValue()), 0.2f);
    opacity->prv_changeWindowOpacity(-1);
    EXPECT_FLOAT_EQ(opacity->p_windowOpacity(), 0.25f);
    for (int i = 0; i < 30; ++i)
        opacity->prv_changeWindowOpacity(-1);
    EXPECT_FLOAT_EQ(document_->p_windowOpacity(), 1.0f);
    document_->setP_windowOpacity(0.5f);
    EXPECT_FLOAT_EQ(opacity->p_windowOpacity(), 0.5f) << "the item follows the document";
}

}  // namespace
