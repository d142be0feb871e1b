#include "ui/controls/menu_list_editor_frame.h"

#include "core/text/translated_message.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/string.h"
#include "ui/windows/best_screen.h"
#include "ui/controls/floating_toolbar.h"

#include <algorithm>

namespace {

constexpr SInt16 kScreenInset = 40;
constexpr SInt16 kBelowToolbar = 23;
constexpr SInt16 kWidth = 300;

}  // namespace

Rect Menu_List_Editor_Bounds(SInt32 ribbonHeight)
{
    const NSRect area = q_SCREEN__Get_Available_Screen_NSRect(0);
    const auto left = static_cast<SInt16>(area.origin.x + kScreenInset);
    const auto top = static_cast<SInt16>(Get_ToolBar_bottom_Global() + kBelowToolbar);
    const auto bottom = static_cast<SInt16>(platform::mainScreenHeight() - area.origin.y - kScreenInset);
    return Rect{top, left, std::max<SInt16>(bottom, static_cast<SInt16>(top + ribbonHeight + 60)),
                static_cast<SInt16>(left + kWidth)};
}

void Draw_Menu_List_Editor_Ribbon(CGContextRef context, NSRect bounds, CGFloat regionLeft, CGFloat minimumLeft,
                                  CGFloat baseline, CFStringRef ownerTitle)
{
    CGContextSetRGBFillColor(context, 50000 / 65535.0, 50000 / 65535.0, 50000 / 65535.0, 1);
    CGContextFillRect(context, bounds);
    const CGTextStyle plain{9, false, false};
    const CGTextStyle bold{9, false, true};
    const auto label = CFRef<CFStringRef>::adopt(
        CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@: "), translatedMessage(CFSTR("Labels master list for")).get()));
    const CGFloat textWidth = CGTextMeasure(label.get(), plain).width + CGTextMeasure(ownerTitle, bold).width;
    CGFloat x = std::max(minimumLeft, regionLeft + (bounds.size.width - regionLeft - textWidth) / 2);
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    x += CGContextShowTextAtPoint(context, label.get(), plain, CGPointMake(x, baseline));
    CGContextSetRGBFillColor(context, 0, 0, 1, 1);
    CGContextShowTextAtPoint(context, ownerTitle, bold, CGPointMake(x, baseline));
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, bounds.size.width, 1));
}
