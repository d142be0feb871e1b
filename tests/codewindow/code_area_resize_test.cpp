// Resizing the selected buttons of a shown code window by their handles, aligning them from the
// context menu, and drawing handles and tablet guides. Buttons sit well inside the area so that
// the area's re-fit to its buttons never shifts them.
#include "codewindow/shown_code_window.h"

#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/cf/number.h"

#include <string>
#include <vector>

namespace {

struct Frame {
    CGFloat x, y, w, h;
    bool operator==(const Frame&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Frame& f)
{
    return out << "(" << f.x << ", " << f.y << ", " << f.w << ", " << f.h << ")";
}
Frame frameOf(const CWButton* button)
{
    const CGRect r = button->p_frame();
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

NSMenuItem* itemTitled(NSMenu* menu, const std::string& title)
{
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
        if (menu->itemAtIndex(i)->title() && CFStringToUTF8(menu->itemAtIndex(i)->title()) == title)
            return menu->itemAtIndex(i);
    return nullptr;
}

class ButtonResize : public ShownCodeWindow {
protected:
    CWButton* button(CGRect frame) { return addButton(CFSTR("B"), CWButtonType_Code, frame); }

    NSEvent* mouse(NSEventType type, NSPoint inView, bool shift)
    {
        return event(type, area_->convertPoint_toView(inView, nullptr), shift);
    }
    static NSEvent* event(NSEventType type, NSPoint inWindow, bool shift)
    {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, inWindow, shift ? NSEventModifierFlagShift : 0, 0, 0, nullptr, 0, 1, 1);
    }
    // Presses the handle and drags through the points (view coordinates at the press: the
    // pointer's places on screen); the context stays for further steps.
    void pressAndDrag(NSInteger handle, std::vector<NSPoint> points, bool shift)
    {
        context = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        const auto edges = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (NSRectEdge edge : CodeAreaControl_XB::prv_resizeEdgesForHandle(handle))
            CFArrayAppendValue(edges.get(), NSNumber::numberWithInteger(edge));
        CFDictionarySetValue(context.get(), CONTEXT_EDGES_TO_RESIZE_XB, edges.get());
        const NSPoint centre = CodeAreaControl_XB::prv_resizeHandlePointsOnRect(area_->prv_rectEnclosingSelectedButtons())[handle];
        std::vector<NSPoint> inWindow;
        for (NSPoint point : points)
            inWindow.push_back(area_->convertPoint_toView(point, nullptr));
        lastInWindow = inWindow.back();
        ASSERT_TRUE(area_->prv_resizeButtonsMouseDown_context(mouse(NSEventTypeLeftMouseDown, centre, shift), context.get()));
        for (NSPoint point : inWindow)
            area_->prv_resizeButtonsMouseDragged_context(event(NSEventTypeLeftMouseDragged, point, shift), context.get());
    }
    // Releases where the last drag went.
    void release(bool shift = false)
    {
        area_->prv_resizeButtonsMouseUp_context(event(NSEventTypeLeftMouseUp, lastInWindow, shift), context.get());
    }
    void drag(NSInteger handle, std::vector<NSPoint> points, bool shift = false)
    {
        pressAndDrag(handle, points, shift);
        release(shift);
    }

    NSPoint lastInWindow{};
    CFRef<CFMutableDictionaryRef> context;
};

// One button 100 x 50 at (110, 110); its aspect ratio is 2.
TEST_F(ButtonResize, EveryHandleWithAndWithoutKeepingTheAspect)
{
    struct Case {
        ResizeHandle_XB handle;
        NSPoint to;
        Frame free, keepingAspect;
    };
    const Case cases[] = {
        {ResizeHandle_TopLeft_XB, {35, 135}, {35, 135, 175, 25}, {60, 85, 150, 75}},
        {ResizeHandle_Top_XB, {0, 60}, {110, 60, 100, 100}, {60, 60, 200, 100}},
        {ResizeHandle_TopRight_XB, {260, 60}, {110, 60, 150, 100}, {110, 80, 160, 80}},
        {ResizeHandle_Left_XB, {60, 0}, {60, 110, 150, 50}, {60, 97, 150, 76}},
        {ResizeHandle_Right_XB, {310, 0}, {110, 110, 200, 50}, {110, 85, 200, 100}},
        {ResizeHandle_BottomLeft_XB, {35, 135}, {35, 110, 175, 25}, {60, 110, 150, 75}},
        {ResizeHandle_Bottom_XB, {0, 210}, {110, 110, 100, 100}, {60, 110, 200, 100}},
        {ResizeHandle_BottomRight_XB, {310, 160}, {110, 110, 200, 50}, {110, 110, 180, 90}},
    };
    CWButton* b = button(CGRectMake(110, 110, 100, 50));
    select({b});
    for (const Case& c : cases) {
        for (bool shift : {false, true}) {
            b->setP_frame(CGRectMake(110, 110, 100, 50));
            drag(c.handle, {NSMakePoint(150, 150), c.to}, shift);
            EXPECT_EQ(frameOf(b), shift ? c.keepingAspect : c.free) << "handle " << c.handle << " shift " << shift;
        }
    }
}

TEST_F(ButtonResize, SeveralButtonsScaleTogetherAndMirrorPastTheOppositeEdge)
{
    CWButton* a = button(CGRectMake(110, 110, 50, 50));
    CWButton* b = button(CGRectMake(170, 110, 40, 50));
    select({a, b});
    drag(ResizeHandle_Right_XB, {NSMakePoint(310, 130)});
    EXPECT_EQ(frameOf(a), (Frame{110, 110, 100, 50}));
    EXPECT_EQ(frameOf(b), (Frame{230, 110, 80, 50}));

    a->setP_frame(CGRectMake(110, 110, 50, 50));
    b->setP_frame(CGRectMake(170, 110, 40, 50));
    drag(ResizeHandle_Left_XB, {NSMakePoint(310, 130)});
    EXPECT_EQ(frameOf(a), (Frame{260, 110, 50, 50}));
    EXPECT_EQ(frameOf(b), (Frame{210, 110, 40, 50}));
}

TEST_F(ButtonResize, LockedButtonsKeepTheirFramesButCountInTheEnclosingRect)
{
    CWButton* locked = button(CGRectMake(110, 110, 50, 50));
    CWButton* free = button(CGRectMake(170, 110, 40, 50));
    locked->setP_frameIsLocked(true);
    select({locked, free});
    EXPECT_EQ(area_->prv_rectEnclosingSelectedButtons(), CGRectMake(110, 110, 100, 50));
    drag(ResizeHandle_Right_XB, {NSMakePoint(310, 130)});
    EXPECT_EQ(frameOf(locked), (Frame{110, 110, 50, 50}));
    EXPECT_EQ(frameOf(free), (Frame{230, 110, 80, 50}));
}

TEST_F(ButtonResize, ShiftReshapesAtOnceWithoutAMouseMove)
{
    CWButton* b = button(CGRectMake(110, 110, 100, 50));
    select({b});
    pressAndDrag(ResizeHandle_BottomRight_XB, {NSMakePoint(310, 160)}, false);
    EXPECT_EQ(frameOf(b), (Frame{110, 110, 200, 50}));
    // The handler reads only the modifiers of the event.
    area_->prv_resizeButtonsFlagsChanged_context(mouse(NSEventTypeLeftMouseDragged, {0, 0}, true), context.get());
    EXPECT_EQ(frameOf(b), (Frame{110, 110, 180, 90}));
    area_->prv_resizeButtonsFlagsChanged_context(mouse(NSEventTypeLeftMouseDragged, {0, 0}, false), context.get());
    EXPECT_EQ(frameOf(b), (Frame{110, 110, 200, 50}));
    release();
}

TEST_F(ButtonResize, AButtonIsNeverSqueezedBelowTwoPoints)
{
    CWButton* b = button(CGRectMake(110, 110, 100, 50));
    select({b});
    startUndoCounting();
    drag(ResizeHandle_Right_XB, {NSMakePoint(113, 0), NSMakePoint(111, 0)});
    EXPECT_EQ(frameOf(b), (Frame{110, 110, 3, 50}));
    undo()->undo();
    EXPECT_EQ(frameOf(b), (Frame{110, 110, 100, 50}));
}

TEST_F(ButtonResize, TheWholeDragIsOneUndoStep)
{
    CWButton* a = button(CGRectMake(110, 110, 50, 50));
    CWButton* b = button(CGRectMake(170, 110, 40, 50));
    select({a, b});
    startUndoCounting();
    drag(ResizeHandle_BottomRight_XB, {NSMakePoint(250, 200), NSMakePoint(280, 230), NSMakePoint(310, 210)});
    EXPECT_EQ(frameOf(b), (Frame{230, 110, 80, 100}));
    EXPECT_TRUE(area_->tempVar(TEMP_VAR_REMEMBERED_BUTTON_FRAMES_XB) == nullptr);
    ASSERT_TRUE(undo()->isUndoRegistrationEnabled());
    undo()->undo();
    EXPECT_EQ(frameOf(a), (Frame{110, 110, 50, 50}));
    EXPECT_EQ(frameOf(b), (Frame{170, 110, 40, 50}));
    EXPECT_FALSE(undo()->canUndo());
    undo()->redo();
    EXPECT_EQ(frameOf(b), (Frame{230, 110, 80, 100}));
}

// Dragging above the area's top edge shifts every button down, and the area scrolls with them, so
// the drag goes on where the pointer is; one undo restores the layout, shifted as a whole.
TEST_F(ButtonResize, PullingAboveTheTopShiftsEverythingAndUndoKeepsTheLayout)
{
    CWButton* a = button(CGRectMake(110, 110, 100, 50));
    CWButton* other = button(CGRectMake(300, 300, 40, 40));
    select({a});
    startUndoCounting();
    drag(ResizeHandle_Top_XB, {NSMakePoint(0, 10), NSMakePoint(0, -40), NSMakePoint(0, -30)});
    EXPECT_EQ(frameOf(a).h, 190);
    EXPECT_EQ(frameOf(other).y - frameOf(a).y, 330) << "the others move with the re-fit";
    EXPECT_GE(frameOf(a).y, 0);
    undo()->undo();
    EXPECT_EQ(frameOf(a).h, 50);
    EXPECT_EQ(frameOf(other).y - frameOf(a).y, 190);
    EXPECT_EQ(frameOf(other).x - frameOf(a).x, 190);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(ButtonResize, ARefusedStartLeavesUndoAlone)
{
    button(CGRectMake(110, 110, 100, 50));
    auto empty = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const NSEvent* down = mouse(NSEventTypeLeftMouseDown, {110, 110}, false);
    EXPECT_FALSE(area_->prv_resizeButtonsMouseDown_context(down, empty.get())) << "no edges";
    CFDictionarySetValue(empty.get(), CONTEXT_EDGES_TO_RESIZE_XB, CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks)).get());
    EXPECT_FALSE(area_->prv_resizeButtonsMouseDown_context(down, empty.get())) << "nothing selected";
    EXPECT_TRUE(undo()->isUndoRegistrationEnabled());
}

TEST_F(ButtonResize, HandlesAreHitOnlyOnASelectionWhileEditing)
{
    CWButton* b = button(CGRectMake(110, 110, 100, 50));
    EXPECT_EQ(area_->prv_resizeHandleAtPoint({110, 110}), NSNotFound) << "nothing selected";
    select({b});
    const std::vector<NSPoint> centres = CodeAreaControl_XB::prv_resizeHandlePointsOnRect(b->p_frame());
    for (NSUInteger handle = 0; handle < centres.size(); ++handle) {
        EXPECT_EQ(area_->prv_resizeHandleAtPoint({centres[handle].x + 3, centres[handle].y - 3}), handle);
        EXPECT_NE(CodeAreaControl_XB::prv_cursorForResizeHandle(NSInteger(handle)), nullptr);
    }
    EXPECT_EQ(area_->prv_resizeHandleAtPoint({160, 135}), NSNotFound);
    EXPECT_EQ(area_->prv_resizeHandleAtPoint({110 + 4, 110}), NSNotFound);
    EXPECT_EQ(CodeAreaControl_XB::prv_cursorForResizeHandle(8), nullptr);
    EXPECT_TRUE(CodeAreaControl_XB::prv_resizeEdgesForHandle(-1).empty());
}

TEST_F(ButtonResize, EdgesThatMakeNoSideOrCornerLeaveTheRectangle)
{
    const NSRect r = CGRectMake(10, 10, 100, 50);
    const std::vector<std::vector<NSRectEdge>> refused = {
        {}, {NSMinXEdge, NSMaxXEdge}, {NSMinYEdge, NSMaxYEdge}, {NSMinXEdge, NSMinYEdge, NSMaxXEdge}};
    for (const auto& edges : refused)
        EXPECT_EQ(CodeAreaControl_XB::prv_resizeEdges_ofRect_toPoint_keepAspectRatio(edges, r, {300, 300}, false), r)
            << edges.size();
    q_RECT_corner corner{};
    ASSERT_TRUE(CodeAreaControl_XB::prv_convertEdges_toCorner({NSMaxYEdge, NSMinXEdge}, corner));
    EXPECT_EQ(corner, q_RECT_corner_MinXMaxY);
}

// Three buttons: (10, 10, 80, 40), (40, 60, 60, 30), (25, 120, 41, 41); together they span x 10 to
// 100 and y 10 to 161.
TEST_F(ButtonResize, AlignFromTheContextMenu)
{
    struct Case {
        const char* title;
        Frame a, b, c;
    };
    const Case cases[] = {
        {"Left", {10, 10, 80, 40}, {10, 60, 60, 30}, {10, 120, 41, 41}},
        {"Middle (vertical)", {15, 10, 80, 40}, {25, 60, 60, 30}, {34, 120, 42, 41}},
        {"Right", {20, 10, 80, 40}, {40, 60, 60, 30}, {59, 120, 41, 41}},
        {"Top", {10, 10, 80, 40}, {40, 10, 60, 30}, {25, 10, 41, 41}},
        {"Middle (horizontal)", {10, 65, 80, 41}, {40, 70, 60, 31}, {25, 65, 41, 41}},
        {"Bottom", {10, 121, 80, 40}, {40, 131, 60, 30}, {25, 120, 41, 41}},
    };
    CWButton* a = button(CGRectMake(10, 10, 80, 40));
    CWButton* b = button(CGRectMake(40, 60, 60, 30));
    CWButton* c = button(CGRectMake(25, 120, 41, 41));
    for (const Case& test : cases) {
        a->setP_frame(CGRectMake(10, 10, 80, 40));
        b->setP_frame(CGRectMake(40, 60, 60, 30));
        c->setP_frame(CGRectMake(25, 120, 41, 41));
        select({a, b, c});
        startUndoCounting();
        const NSPoint inWindow = area_->convertPoint_toView(NSMakePoint(50, 30), nullptr);
        const NSEvent* click = NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSEventTypeRightMouseDown, inWindow, 0, 0, 0, nullptr, 0, 1, 1);
        bool chosen = false;
        platform::setContextMenuPresenter([&](NSMenu* menu) {
            NSMenuItem* align = itemTitled(menu, "Align");
            ASSERT_TRUE(align && align->submenu());
            NSMenuItem* item = itemTitled(align->submenu(), test.title);
            ASSERT_NE(item, nullptr);
            chosen = item->performAction();
        });
        area_->prv_showContextMenu(click);
        platform::setContextMenuPresenter({});
        ASSERT_TRUE(chosen) << test.title;
        EXPECT_EQ(frameOf(a), test.a) << test.title;
        EXPECT_EQ(frameOf(b), test.b) << test.title;
        EXPECT_EQ(frameOf(c), test.c) << test.title;
        undo()->undo();
        EXPECT_EQ(frameOf(c), (Frame{25, 120, 41, 41})) << "one undo step: " << test.title;
    }
}

TEST_F(ButtonResize, AlignmentRefusesAnEmptyListOrAnUnknownAlignment)
{
    CWButton* b = button(CGRectMake(40, 60, 60, 30));
    const void* one = b;
    const auto list = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &one, 1, &kCFTypeArrayCallBacks));
    const auto none = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
    EXPECT_EQ(GetAlignmentPositionForButtons_XB(none.get(), prv_ButtonAlignment_Right_XB), 0);
    EXPECT_EQ(GetAlignmentPositionForButtons_XB(list.get(), 6), 0);
    AlignButtonsToPosition_XB(list.get(), 0, 6);
    EXPECT_EQ(frameOf(b), (Frame{40, 60, 60, 30}));
}

// The area drawn into a bitmap as a flipped view paints on screen.
class ResizeDrawing : public ButtonResize {
protected:
    void draw()
    {
        area_->setFrame(NSMakeRect(0, 0, kWidth, kHeight));
        CGContextRef bitmap = CGBitmapContextCreate(kWidth, kHeight);
        CGContextTranslateCTM(bitmap, 0, kHeight);
        CGContextScaleCTM(bitmap, 1, -1);
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, true));
        area_->drawRect(area_->bounds());
        NSGraphicsContext::restoreGraphicsState();
        const auto image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(bitmap));
        pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image.get()));
        CGContextRelease(bitmap);
    }
    std::vector<int> rgb(int x, int y) const
    {
        const UInt8* p = CFDataGetBytePtr(pixels.get()) + (y * kWidth + x) * 4;
        return {p[0], p[1], p[2]};
    }
    static constexpr int kWidth = 1100;
    static constexpr int kHeight = 300;
    CFRef<CFDataRef> pixels;
};

const std::vector<int> kWhite{255, 255, 255};

TEST_F(ResizeDrawing, HandlesShowOnTheSelectionUnlessHidden)
{
    CWButton* b = button(CGRectMake(300, 100, 100, 50));
    draw();
    EXPECT_EQ(rgb(296, 96), kWhite);
    select({b});
    draw();
    const std::vector<int> corner = rgb(298, 98);
    EXPECT_GT(corner[2], corner[0] + 100) << "a blue handle";
    area_->setTempVar(TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB, kCFBooleanTrue);
    draw();
    EXPECT_EQ(rgb(298, 98), kWhite);
}

TEST_F(ResizeDrawing, TabletGuidesOnlyWhenAsked)
{
    draw();
    EXPECT_EQ(rgb(768, 20), kWhite);
    area_->setShowIPadGuides(true);
    draw();
    for (int x : {768, 1024}) {
        const std::vector<int> line = rgb(x, 20);
        EXPECT_LT(line[0], 230) << x;
        EXPECT_GT(line[0], 120) << "translucent " << x;
    }
    EXPECT_EQ(rgb(900, 20), kWhite);
}

// The whole gesture through the area's own mouse handling: a press on a handle, drags, a release.
TEST_F(ButtonResize, DraggingAHandleWithTheMouseIsOneUndoStepAndShowsLocks)
{
    CWButton* free = button(CGRectMake(110, 110, 50, 50));
    CWButton* locked = button(CGRectMake(170, 110, 40, 50));
    locked->setP_frameIsLocked(true);
    select({free, locked});
    startUndoCounting();
    auto* lockedCell = dynamic_cast<CodeButtonCell_XB*>(area_->prv_cellForObject(locked));
    area_->mouseDown(mouse(NSEventTypeLeftMouseDown, {110, 110}, false));
    area_->mouseDragged(mouse(NSEventTypeLeftMouseDragged, {80, 90}, false));
    EXPECT_TRUE(lockedCell->p_displayLock());
    EXPECT_TRUE(area_->tempVarIsTrue(TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB));
    area_->mouseDragged(mouse(NSEventTypeLeftMouseDragged, {10, 60}, false));
    area_->mouseUp(mouse(NSEventTypeLeftMouseUp, {10, 60}, false));
    EXPECT_FALSE(lockedCell->p_displayLock());
    EXPECT_FALSE(area_->tempVarIsTrue(TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB));
    EXPECT_EQ(frameOf(free), (Frame{10, 60, 100, 100}));
    EXPECT_EQ(frameOf(locked), (Frame{170, 110, 40, 50}));
    undo()->undo();
    EXPECT_EQ(frameOf(free), (Frame{110, 110, 50, 50}));
    EXPECT_FALSE(undo()->canUndo());
}

}  // namespace
