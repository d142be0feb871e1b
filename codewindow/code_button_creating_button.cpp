// The creating button of the code window toolbar's new-button tools.
#include "codewindow/code_button_creating_button.h"

#include "codewindow/code_button.h"
#include "codewindow/code_button_cell.h"
#include "codewindow/code_button_drag_info.h"
#include "platform/appkit/color.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "ui/image_utilities.h"

#include <algorithm>

namespace {

constexpr CFTypeID kCreatingButtonTypeID = 0x43424342;   // 'CBCB'

}  // namespace

CodeButtonCreatingButton_XB::CodeButtonCreatingButton_XB(NSRect frame, NSImage* image, NSInteger tag)
    : NSView(frame), m_image(CFRef<NSImage*>::retain(image)), m_tag(tag)
{
}

CodeButtonCreatingButton_XB::~CodeButtonCreatingButton_XB()
{
    cancelHoldMode();
}

CFTypeID CodeButtonCreatingButton_XB::typeID() const
{
    return kCreatingButtonTypeID;
}

void CodeButtonCreatingButton_XB::cancelHoldMode()
{
    if (m_holdTimer)
        m_holdTimer->invalidate();
    m_holdTimer = {};
}

void CodeButtonCreatingButton_XB::beginHoldMode()
{
    m_holdTimer = {};
    m_isInHoldMode = true;
    if (m_delegate)
        m_delegate->codeButtonCreatingButtonBeganClickAndHoldMode(this);
}

void CodeButtonCreatingButton_XB::mouseDown(const NSEvent*)
{
    cancelHoldMode();
    m_pressed = true;
    setNeedsDisplay(true);
    m_holdTimer = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(kHoldModeDelay, false, [this](NSTimer*) { beginHoldMode(); }));
}

void CodeButtonCreatingButton_XB::mouseDragged(const NSEvent* event)
{
    if (m_isInHoldMode || !m_holdTimer)
        return;
    cancelHoldMode();
    dragNewButton(event);
    m_pressed = false;
    setNeedsDisplay(true);
}

void CodeButtonCreatingButton_XB::mouseUp(const NSEvent*)
{
    m_pressed = false;
    setNeedsDisplay(true);
    if (!m_isInHoldMode) {
        const bool clicked = m_holdTimer.get() != nullptr;
        cancelHoldMode();
        if (clicked && m_delegate)
            m_delegate->codeButtonCreatingButtonClicked(this);
        return;
    }
    m_isInHoldMode = false;
    if (m_delegate)
        m_delegate->codeButtonCreatingButtonEndedClickAndHoldMode(this);
}

CWButton* CodeButtonCreatingButton_XB::prv_buttonToDrag()
{
    if (CWButton* made = m_delegate ? m_delegate->makeCodeButton(this) : nullptr)
        return made;
    CWButton* button = CWButton::init();
    button->setP_codeButtonType(CWButtonType_Code);
    button->setP_primaryName(CFSTR("New Button"));
    button->setP_frame(CGRectMake(0, 0, 130, 30));
    button->setP_backgroundNSColor(NSColor::colorWithDeviceWhite_alpha(0.75, 1));
    button->setP_showTitle(true);
    button->setP_borderWidth(1);
    return button;
}

void CodeButtonCreatingButton_XB::dragNewButton(const NSEvent* event)
{
    const auto button = CFRef<CWButton*>::adopt(prv_buttonToDrag());
    const auto bitmap = CFRef<CGImageRef>::adopt(CodeButtonCell_XB::f_imageForCodeButton(button.get()));
    const auto image = CFRef<CGImageRef>::adopt(q_IMAGE_transparent_image_from_image(bitmap.get(), 0.5));
    const CGFloat width = CGFloat(CGImageGetWidth(image.get()));
    const CGFloat height = CGFloat(CGImageGetHeight(image.get()));

    const auto info = CFRef<CodeButtonDragInfo_XB*>::adopt(CodeButtonDragInfo_XB::init());
    const void* one = button.get();
    info->setP_codeButtons(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &one, 1, &kCFTypeArrayCallBacks)).get());
    info->setP_dragStartPoint(NSMakePoint(width / 2, height / 2));
    info->setP_source(this);
    NSPasteboard* pasteboard = NSPasteboard::pasteboardWithName(NSDragPboard);
    const void* type = CodeButtonDragInfoPasteboardType_XB;
    pasteboard->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &type, 1, &kCFTypeArrayCallBacks)).get(), nullptr);
    info->f_writeToPasteboard(pasteboard);

    const NSPoint mouse = convertPoint_fromView(event->locationInWindow(), nullptr);
    NSDragRequest request;
    request.view = this;
    request.image = image.get();
    request.imageLocation = NSMakePoint(mouse.x - width / 2, mouse.y - height / 2);
    request.event = event;
    request.pasteboard = pasteboard;
    request.source = this;
    request.slideBack = true;
    NSView_dragImage(request);
}

NSDragOperation CodeButtonCreatingButton_XB::draggingSourceOperationMaskForLocal(bool) const
{
    return NSDragOperationCopy | NSDragOperationMove;
}

void CodeButtonCreatingButton_XB::drawRect(NSRect)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    if (!context || !m_image)
        return;
    const NSRect bounds = this->bounds();
    const NSSize size = m_image->size();
    const CGFloat scale = std::min({CGFloat(1), size.width > 0 ? bounds.size.width / size.width : 1,
                                    size.height > 0 ? bounds.size.height / size.height : 1});
    const NSSize shown = NSMakeSize(size.width * scale, size.height * scale);
    m_image->drawInRect(NSMakeRect(bounds.origin.x + (bounds.size.width - shown.width) / 2,
                                   bounds.origin.y + (bounds.size.height - shown.height) / 2, shown.width, shown.height),
                        m_pressed ? 0.6 : 1.0);
}
