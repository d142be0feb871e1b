// Aligning several buttons on one edge or middle, and the guides that mark where a tablet screen
// ends.
#include "codewindow/code_area_control.h"

#include "core/cocoa_support.h"
#include "core/text/text_layout.h"
#include "core/text/translation.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/controls/menu.h"
#include "core/logging.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

CWButton* buttonAt(CFArrayRef buttons, std::size_t index)
{
    return static_cast<CWButton*>(const_cast<NSObject*>(static_cast<const NSObject*>(buttons->values()[index])));
}

CGFloat minX(NSRect r) { return r.origin.x; }
CGFloat midX(NSRect r) { return r.origin.x + r.size.width / 2; }
CGFloat maxX(NSRect r) { return r.origin.x + r.size.width; }
CGFloat minY(NSRect r) { return r.origin.y; }
CGFloat midY(NSRect r) { return r.origin.y + r.size.height / 2; }
CGFloat maxY(NSRect r) { return r.origin.y + r.size.height; }

bool isKnownAlignment(int alignment)
{
    return alignment >= prv_ButtonAlignment_Left_XB && alignment <= prv_ButtonAlignment_Bottom_XB;
}

}  // namespace

CGFloat GetAlignmentPositionForButtons_XB(CFArrayRef buttons, int alignment)
{
    const std::size_t count = buttons ? buttons->values().size() : 0;
    if (count == 0) {
        core::cocoa::assertionFailed("[buttons count] > 0");
        return 0;
    }
    if (!isKnownAlignment(alignment)) {
        XBLogWarning("Unhandled prv_ButtonAlignment_XB value: %i", alignment);
        return 0;
    }
    NSRect united = buttonAt(buttons, count - 1)->p_frame();
    CGFloat smallest[2] = {minX(united), minY(united)};
    CGFloat largest[2] = {maxX(united), maxY(united)};
    for (std::size_t i = count; i-- > 0;) {
        const NSRect frame = buttonAt(buttons, i)->p_frame();
        united = NSUnionRect(united, frame);
        smallest[0] = std::min(smallest[0], minX(frame));
        smallest[1] = std::min(smallest[1], minY(frame));
        largest[0] = std::max(largest[0], maxX(frame));
        largest[1] = std::max(largest[1], maxY(frame));
    }
    switch (alignment) {
    case prv_ButtonAlignment_Left_XB:
        return smallest[0];
    case prv_ButtonAlignment_MiddleVertical_XB:
        return midX(united);
    case prv_ButtonAlignment_Right_XB:
        return largest[0];
    case prv_ButtonAlignment_Top_XB:
        return smallest[1];
    case prv_ButtonAlignment_MiddleHorizontal_XB:
        return midY(united);
    default:
        return largest[1];
    }
}

void AlignButtonsToPosition_XB(CFArrayRef buttons, CGFloat position, int alignment)
{
    if (!isKnownAlignment(alignment)) {
        XBLogWarning("Unhandled prv_ButtonAlignment_XB value: %i", alignment);
        return;
    }
    for (std::size_t i = 0; buttons && i < buttons->values().size(); ++i) {
        CWButton* button = buttonAt(buttons, i);
        NSRect frame = button->p_frame();
        const CGFloat w = frame.size.width, h = frame.size.height;
        switch (alignment) {
        case prv_ButtonAlignment_Left_XB: frame.origin.x = position; break;
        case prv_ButtonAlignment_MiddleVertical_XB: frame.origin.x = position - w / 2; break;
        case prv_ButtonAlignment_Right_XB: frame.origin.x = position - w; break;
        case prv_ButtonAlignment_Top_XB: frame.origin.y = position; break;
        case prv_ButtonAlignment_MiddleHorizontal_XB: frame.origin.y = position - h / 2; break;
        default: frame.origin.y = position - h; break;
        }
        button->setP_frame(CGRectIntegral(frame));
    }
}

void CodeAreaControl_XB::prv_menuAlignButtons(NSMenuItem* item)
{
    const int alignment = static_cast<int>(item->tag());
    const CFRef<CFArrayRef> buttons = prv_selectedObjectsOfClass<CWButton>();
    if (buttons->values().empty())
        return;
    prv_beforeBulkButtonFrameUpdate();
    AlignButtonsToPosition_XB(buttons.get(), GetAlignmentPositionForButtons_XB(buttons.get(), alignment), alignment);
    prv_afterBulkButtonFrameUpdate(true);
}

// Tablet guides: lines at the screen widths, 768.5 and 1024.5 so that a one-point line covers
// whole pixels, each with its label running up along it, centred on its length.
void CodeAreaControl_XB::prv_drawIPadGuides() const
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef cg = graphics ? graphics->CGContext() : nullptr;
    if (!cg)
        return;
    const std::pair<CFStringRef, CGFloat> guides[] = {{CFSTR("Portrait"), 768.5}, {CFSTR("Landscape"), 1024.5}};
    const CGFloat height = bounds().size.height;
    const CGTextStyle style{.fontSize = 12};
    CGContextSaveGState(cg);
    CGContextSetAlpha(cg, 0.3);
    CGContextSetRGBFillColor(cg, 0, 0, 0, 1);
    CGContextSetRGBStrokeColor(cg, 0, 0, 0, 1);
    CGContextSetLineWidth(cg, 1);
    for (const auto& [english, x] : guides) {
        CGContextBeginPath(cg);
        CGContextMoveToPoint(cg, x, 0);
        CGContextAddLineToPoint(cg, x, height);
        CGContextStrokePath(cg);
        CFStringRef label = KQTranslate(english, CFSTR("code window ipad guide label"));
        const CGFloat width = kq_boundsWithMaxWidth(label, nullptr, std::numeric_limits<CGFloat>::max()).size.width;
        const CGTextMetrics metrics = CGTextMeasure(label, style);
        const CGFloat start = std::floor((height - width) * 0.5) + width;
        CGContextShowTextUpwardAtPoint(cg, label, style, NSMakePoint(x + metrics.ascent + 1, start));
    }
    CGContextRestoreGState(cg);
}
