// Buttons copied, cut, pasted and dragged between the button areas of two code windows: where the
// copies land, which links and hotkeys they keep, one undo step per edit, images becoming picture
// buttons, and pasteboard data from outside that is refused.
#include "codewindow/two_code_windows.h"

#include "codewindow/code_button_drag_info.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/cf/keyed_archive.h"
#include "platform/toolbox/events.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string kImageFile = std::string(QUILL_SOURCE_DIR) + "/resources/images/CloseButton.png";   // 20 × 20

CFRef<CFArrayRef> arrayOf(std::vector<const void*> objects)
{
    return CFRef<CFArrayRef>::adopt(
        CFArrayCreate(nullptr, objects.data(), static_cast<CFIndex>(objects.size()), &kCFTypeArrayCallBacks));
}

const CWButton* buttonAt(CFArrayRef buttons, std::size_t index)
{
    return static_cast<const CWButton*>(static_cast<const NSObject*>(buttons->values().at(index)));
}

const CWLink* linkAt(CFArrayRef links, std::size_t index)
{
    return static_cast<const CWLink*>(static_cast<const NSObject*>(links->values().at(index)));
}

void putOnGeneralPasteboard(CFStringRef type, CFDataRef data)
{
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    pasteboard->declareTypes_owner(arrayOf({type}).get(), nullptr);
    pasteboard->setData_forType(data, type);
}

CFRef<CFDataRef> bytesOf(const std::string& text)
{
    return CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size())));
}

class CodeAreaPasteboard : public TwoCodeWindows {
protected:
    // In "Match": Pass (with a hotkey and a locked frame) → Shot → Cross, two activation links.
    CodeAreaPasteboard()
    {
        pass = addButton(match_, CFSTR("Pass"), CGRectMake(10, 10, 80, 40));
        shot = addButton(match_, CFSTR("Shot"), CGRectMake(120, 10, 80, 40));
        cross = addButton(match_, CFSTR("Cross"), CGRectMake(10, 100, 80, 40));
        pass->setP_hotkey(Hotkey_XB::f_hotkeyWithKeyEvent(
            NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("p"), CFSTR("p"), false, 35)));
        pass->setP_frameIsLocked(true);
        passToShot = addLink(match_, pass, shot);
        shotToCross = addLink(match_, shot, cross);
        undo(match_)->removeAllActions();
        undo(copy_)->removeAllActions();
    }
    ~CodeAreaPasteboard() override { platform::setDragRunner({}); }

    static CWLink* addLink(const Shown& shown, CWButton* from, CWButton* to)
    {
        CWLink* link = CWLink::init();
        link->setFromButton(from);
        link->setToButton(to);
        shown.document->insertObject_inP_codeButtonLinksAtIndex(link, shown.document->countOfP_codeButtonLinks());
        link->release();
        return link;
    }
    static CodeAreaControl_XB* area(const Shown& shown) { return shown.controller->p_codeArea(); }
    static NSUndoManager* undo(const Shown& shown) { return shown.document->undoManager(); }
    static CFArrayRef buttons(const Shown& shown) { return shown.document->p_codeButtons(); }
    static CFArrayRef links(const Shown& shown) { return shown.document->p_codeButtonLinks(); }
    static void select(const Shown& shown, std::vector<const NSObject*> objects)
    {
        area(shown)->prv_deselectAllCells();
        for (const NSObject* object : objects)
            area(shown)->prv_cellForObject(object)->setHighlighted(true);
        area(shown)->prv_propagateSelectionForAllObjects();
    }
    void copyPassAndShot()
    {
        select(match_, {pass, shot});
        area(match_)->copy(nullptr);
    }

    CWButton* pass = nullptr;
    CWButton* shot = nullptr;
    CWButton* cross = nullptr;
    CWLink* passToShot = nullptr;
    CWLink* shotToCross = nullptr;
};

TEST_F(CodeAreaPasteboard, PastingIntoTheSameWindowOffsetsTheCopiesAndDropsTheirHotkeys)
{
    copyPassAndShot();
    area(match_)->paste(nullptr);

    ASSERT_EQ(buttons(match_)->values().size(), 5u);
    const CWButton* passCopy = buttonAt(buttons(match_), 3);
    const CWButton* shotCopy = buttonAt(buttons(match_), 4);
    EXPECT_NE(passCopy, pass);
    EXPECT_TRUE(CFEqual(passCopy->p_primaryName(), CFSTR("Pass")));
    EXPECT_EQ(passCopy->p_frame(), CGRectMake(30, 30, 80, 40));
    EXPECT_EQ(shotCopy->p_frame(), CGRectMake(140, 30, 80, 40));
    EXPECT_EQ(passCopy->p_hotkey(), nullptr);
    EXPECT_NE(pass->p_hotkey(), nullptr);
    // Only the link between the copied buttons comes along, joining the copies.
    ASSERT_EQ(links(match_)->values().size(), 3u);
    EXPECT_EQ(linkAt(links(match_), 2)->fromButton(), passCopy);
    EXPECT_EQ(linkAt(links(match_), 2)->toButton(), shotCopy);
}

TEST_F(CodeAreaPasteboard, PastingIntoAnotherWindowKeepsPositionsAndHotkeysAndUnlocksFrames)
{
    copyPassAndShot();
    area(copy_)->paste(nullptr);

    ASSERT_EQ(buttons(copy_)->values().size(), 2u);
    const CWButton* passCopy = buttonAt(buttons(copy_), 0);
    EXPECT_EQ(passCopy->p_frame(), pass->p_frame());
    EXPECT_NE(passCopy->p_hotkey(), nullptr);
    EXPECT_FALSE(passCopy->p_frameIsLocked());
    ASSERT_EQ(links(copy_)->values().size(), 1u);
    EXPECT_EQ(linkAt(links(copy_), 0)->fromButton(), passCopy);
    EXPECT_EQ(buttons(match_)->values().size(), 3u);
}

TEST_F(CodeAreaPasteboard, PasteAndCutAreEachOneUndoStep)
{
    copyPassAndShot();
    area(match_)->paste(nullptr);
    undo(match_)->undo();
    EXPECT_EQ(buttons(match_)->values().size(), 3u);
    EXPECT_EQ(links(match_)->values().size(), 2u);
    EXPECT_FALSE(undo(match_)->canUndo());

    // A selected button and a selected link elsewhere: the button goes with every link attached
    // to it, the selected link goes too, and only the button reaches the pasteboard.
    const auto thirdLink = CFRef<CWLink*>::retain(addLink(match_, cross, pass));
    undo(match_)->removeAllActions();
    select(match_, {shot, thirdLink.get()});
    area(match_)->cut(nullptr);
    EXPECT_EQ(buttons(match_)->values().size(), 2u);
    EXPECT_EQ(links(match_)->values().size(), 0u);
    area(copy_)->paste(nullptr);
    ASSERT_EQ(buttons(copy_)->values().size(), 1u);
    EXPECT_TRUE(CFEqual(buttonAt(buttons(copy_), 0)->p_primaryName(), CFSTR("Shot")));
    EXPECT_EQ(links(copy_)->values().size(), 0u);

    undo(match_)->undo();
    EXPECT_EQ(buttons(match_)->values().size(), 3u);
    EXPECT_EQ(links(match_)->values().size(), 3u);
    EXPECT_FALSE(undo(match_)->canUndo());
}

TEST_F(CodeAreaPasteboard, CopyAndCutNeedASelectedButtonAndPasteValidData)
{
    select(match_, {passToShot});
    EXPECT_FALSE(area(match_)->prv_validateAction(CFSTR("copy:")));
    EXPECT_FALSE(area(match_)->prv_validateAction(CFSTR("cut:")));
    select(match_, {shot});
    EXPECT_TRUE(area(match_)->prv_validateAction(CFSTR("copy:")));

    putOnGeneralPasteboard(CFSTR("public.utf8-plain-text"), bytesOf("Pass").get());
    EXPECT_FALSE(area(copy_)->prv_validateAction(CFSTR("paste:")));
    area(match_)->copy(nullptr);
    EXPECT_TRUE(area(copy_)->prv_validateAction(CFSTR("paste:")));
}

TEST_F(CodeAreaPasteboard, DamagedOrForeignPayloadsAreRefused)
{
    const auto button = CFRef<CWButton*>::adopt(CWButton::init());
    const auto payload = CFRef<CodeButtonDragInfo_XB*>::adopt(CodeButtonDragInfo_XB::init());
    payload->setP_codeButtons(arrayOf({pass, shot}).get());
    const auto archive = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(payload.get(), nullptr));
    const std::string whole(reinterpret_cast<const char*>(CFDataGetBytePtr(archive.get())), CFDataGetLength(archive.get()));
    struct Case {
        const char* what;
        CFRef<CFDataRef> data;
    };
    const Case cases[] = {
        {"not an archive", bytesOf("CodeButtonDragInfo_XB")},
        {"half an archive", bytesOf(whole.substr(0, whole.size() / 2))},
        {"another root class",
         CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(button.get(), nullptr))},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        putOnGeneralPasteboard(CodeButtonDragInfoPasteboardType_XB, bad.data.get());
        EXPECT_FALSE(area(copy_)->prv_validateAction(CFSTR("paste:")));
        area(copy_)->paste(nullptr);
        EXPECT_EQ(buttons(copy_)->values().size(), 0u);
        EXPECT_FALSE(undo(copy_)->canUndo());
    }
}

TEST_F(CodeAreaPasteboard, ALinkToAButtonOutsideThePayloadIsLeftOut)
{
    const auto payload = CFRef<CodeButtonDragInfo_XB*>::adopt(CodeButtonDragInfo_XB::init());
    payload->setP_codeButtons(arrayOf({shot}).get());
    payload->setP_codeButtonLinks(arrayOf({passToShot, shotToCross}).get());
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    pasteboard->declareTypes_owner(arrayOf({CodeButtonDragInfoPasteboardType_XB}).get(), nullptr);
    payload->f_writeToPasteboard(pasteboard);

    area(copy_)->paste(nullptr);
    EXPECT_EQ(buttons(copy_)->values().size(), 1u);
    EXPECT_EQ(links(copy_)->values().size(), 0u);
}

TEST_F(CodeAreaPasteboard, AnImageBecomesAPictureButtonOfItsSize)
{
    const auto png = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(kImageFile, 1 << 20));
    ASSERT_TRUE(png);
    putOnGeneralPasteboard(NSPasteboardTypePNG, png.get());
    const NSRect visible = NSView_enclosingScrollView(area(copy_))->documentVisibleRect();
    area(copy_)->paste(nullptr);
    ASSERT_EQ(buttons(copy_)->values().size(), 1u);
    const CWButton* picture = buttonAt(buttons(copy_), 0);
    EXPECT_NE(picture->p_backgroundCGImage(), nullptr);
    EXPECT_EQ(picture->p_frame(), CGRectIntegral(CGRectMake(visible.origin.x + visible.size.width / 2 - 10,
                                                            visible.origin.y + visible.size.height / 2 - 10, 20, 20)));

    // A dropped image file lands centred on the drop; two files are not an image, and a drag that
    // only allows moving is refused.
    NSPasteboard* drag = NSPasteboard::pasteboardWithName(NSDragPboard);
    drag->declareTypes_owner(arrayOf({NSFilenamesPboardType}).get(), nullptr);
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kImageFile));
    drag->setPropertyList_forType(arrayOf({path.get()}).get(), NSFilenamesPboardType);
    const NSPoint drop = area(copy_)->convertPoint_toView(NSMakePoint(200, 150), nullptr);
    EXPECT_FALSE(platform::offerDrop(area(copy_), drag, drop, NSDragOperationMove, nullptr));   // copies only
    EXPECT_TRUE(platform::offerDrop(area(copy_), drag, drop, NSDragOperationCopy, nullptr));
    ASSERT_EQ(buttons(copy_)->values().size(), 2u);
    EXPECT_EQ(buttonAt(buttons(copy_), 1)->p_frame(), CGRectMake(190, 140, 20, 20));

    drag->setPropertyList_forType(arrayOf({path.get(), path.get()}).get(), NSFilenamesPboardType);
    EXPECT_FALSE(platform::offerDrop(area(copy_), drag, drop, NSDragOperationCopy, nullptr));
    EXPECT_EQ(buttons(copy_)->values().size(), 2u);
}

// An Option-drag of the selection: the drag runner drops what the drag carries into a view, the
// pointer moved by (35, 0) from the mouse-down on Pass.
TEST_F(CodeAreaPasteboard, ACopyDragAddsCopiesAtTheDropAndLeavesTheOriginals)
{
    for (const Shown* into : {&match_, &copy_}) {
        select(match_, {pass, shot});
        const NSPoint down = area(match_)->convertPoint_toView(NSMakePoint(50, 30), nullptr);
        const NSPoint dropInView = NSMakePoint(85, 30);
        CodeAreaControl_XB* destination = area(*into);
        NSRect imageRect = NSZeroRect;
        platform::setDragRunner([&](const NSDragRequest& request) {
            imageRect = NSMakeRect(request.imageLocation.x, request.imageLocation.y, double(CGImageGetWidth(request.image)),
                                   double(CGImageGetHeight(request.image)));
            const bool dropped = platform::offerDrop(destination, request.pasteboard,
                                                     destination->convertPoint_toView(dropInView, nullptr),
                                                     request.source->draggingSourceOperationMaskForLocal(true), request.view);
            return dropped ? NSDragOperationCopy : NSDragOperationNone;
        });
        const std::size_t before = buttons(*into)->values().size();
        const NSEvent* event =
            NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                NSEventTypeLeftMouseDragged, down, NSEventModifierFlagOption, 0, match_.window->windowNumber(), nullptr, 0,
                1, 1);
        area(match_)->doCopyDragForMouseDownEvent_clickedCell(
            event, dynamic_cast<CodeButtonCell_XB*>(area(match_)->prv_cellForObject(pass)));

        // The image covers the cells, its lower-left corner at the bottom of their union.
        const NSRect united = NSUnionRect(area(match_)->prv_cellForObject(pass)->p_drawingRect(),
                                          area(match_)->prv_cellForObject(shot)->p_drawingRect());
        EXPECT_EQ(imageRect, NSMakeRect(united.origin.x, united.origin.y + united.size.height,
                                        std::ceil(united.size.width), std::ceil(united.size.height)));
        ASSERT_EQ(buttons(*into)->values().size(), before + 2);
        const CWButton* passCopy = buttonAt(buttons(*into), before);
        EXPECT_EQ(passCopy->p_frame(), CGRectMake(45, 10, 80, 40));
        EXPECT_EQ(passCopy->p_hotkey() != nullptr, into == &copy_);
        EXPECT_EQ(pass->p_frame(), CGRectMake(10, 10, 80, 40));
        EXPECT_EQ(area(match_)->tempVar(TEMP_VAR_IS_DRAGGING_BUTTONS_XB), nullptr);
    }
}

// A plain drag on a button moves it with the other selected buttons; locked ones stay and show
// their lock until the release; nothing goes above or left of the origin; one undo step.
TEST_F(CodeAreaPasteboard, AMoveDragShiftsTheSelectionFromWhereItStarted)
{
    pass->setP_frameIsLocked(false);
    cross->setP_frameIsLocked(true);
    undo(match_)->removeAllActions();
    select(match_, {pass, shot, cross});
    CodeAreaControl_XB* view = area(match_);
    const auto mouse = [&](NSEventType type, NSPoint inView) {
        const NSEvent* event =
            NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                type, view->convertPoint_toView(inView, nullptr), 0, 0, match_.window->windowNumber(), nullptr, 0, 1, 1);
        type == NSEventTypeLeftMouseDown ? view->mouseDown(event)
        : type == NSEventTypeLeftMouseUp ? view->mouseUp(event)
                                         : view->mouseDragged(event);
    };
    const auto lockShown = [&] {
        return dynamic_cast<CodeButtonCell_XB*>(view->prv_cellForObject(cross))->p_displayLock();
    };

    mouse(NSEventTypeLeftMouseDown, NSMakePoint(50, 30));
    mouse(NSEventTypeLeftMouseDragged, NSMakePoint(60.4, 35));
    mouse(NSEventTypeLeftMouseDragged, NSMakePoint(80, 50));
    EXPECT_EQ(pass->p_frame(), CGRectMake(40, 30, 80, 40));
    EXPECT_EQ(shot->p_frame(), CGRectMake(150, 30, 80, 40));
    EXPECT_EQ(cross->p_frame(), CGRectMake(10, 100, 80, 40));
    EXPECT_TRUE(lockShown());
    mouse(NSEventTypeLeftMouseDragged, NSMakePoint(-50, -400));
    EXPECT_EQ(pass->p_frame(), CGRectMake(0, 0, 80, 40));
    EXPECT_EQ(shot->p_frame(), CGRectMake(20, 0, 80, 40));
    mouse(NSEventTypeLeftMouseUp, NSMakePoint(-50, -400));
    EXPECT_FALSE(lockShown());
    EXPECT_EQ(view->tempVar(TEMP_VAR_MOVE_DRAGGED_BUTTONS), nullptr);

    undo(match_)->undo();
    EXPECT_EQ(pass->p_frame(), CGRectMake(10, 10, 80, 40));
    EXPECT_EQ(shot->p_frame(), CGRectMake(120, 10, 80, 40));
    EXPECT_FALSE(undo(match_)->canUndo());

    // An unselected button moves alone.
    select(match_, {pass});
    mouse(NSEventTypeLeftMouseDown, NSMakePoint(150, 30));
    mouse(NSEventTypeLeftMouseDragged, NSMakePoint(150, 45));
    mouse(NSEventTypeLeftMouseUp, NSMakePoint(150, 45));
    EXPECT_EQ(shot->p_frame(), CGRectMake(120, 25, 80, 40));
    EXPECT_EQ(pass->p_frame(), CGRectMake(10, 10, 80, 40));
}

}  // namespace
