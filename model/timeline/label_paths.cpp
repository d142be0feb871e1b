#include "label_paths.h"

#include "platform/appkit/graphics.h"
#include "platform/cf/base.h"

#include <cmath>

namespace {

// The number of active label groups: a path cut to them keeps the label name and its own group.
constexpr CFIndex kActiveLabelGroups = 1;
constexpr CGFloat kFontSize = 10;
constexpr double kChannel = 65535.0;

struct Colours {
    RGBColor name, group, flag, arrow, separator;
    double separatorAlpha;
};

Colours coloursFor(timeline::LabelPathForm form, bool highlight)
{
    const bool cocoa = form == timeline::LabelPathForm::cocoa;
    if (highlight) {
        const UInt16 grey = cocoa ? UInt16(0.8 * kChannel) : 45000;
        return {{65535, 65535, 65535}, {65535, 55000, 55000}, {20000, 60000, 20000}, {65535, 40000, 40000},
                {grey, grey, grey}, cocoa ? 0.6 : 1.0};
    }
    const UInt16 grey = cocoa ? UInt16(0.5 * kChannel) : 35000;
    return {{0, 0, 0}, {30000, 0, 0}, {0, 30000, 0}, {40000, 0, 0}, {grey, grey, grey}, cocoa ? 0.6 : 1.0};
}

CFStringRef element(CFArrayRef path, CFIndex i)
{
    return static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i));
}

// The element as printed: a flag label without its tag.
CFRef<CFStringRef> printed(CFStringRef text, bool& flag)
{
    flag = TAGS__Get_Tag_Type_from_Label(text) == kFlagTagType;
    if (!flag)
        return CFRef<CFStringRef>::retain(text);
    CFMutableStringRef copy = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text);
    TAGS__Remove_Tags_from_Label(copy);
    return CFRef<CFStringRef>::adopt(copy);
}

double textWidth(CFStringRef text)
{
    return CGTextMeasure(text, CGTextStyle{kFontSize}).width;
}

void setFill(CGContextRef context, const RGBColor& c, double alpha)
{
    CGContextSetRGBFillColor(context, c.red / kChannel, c.green / kChannel, c.blue / kChannel, alpha);
}

// The pieces onto the context; y is the baseline, all top-down against the flip height H.
void drawPieces(CGContextRef context, CGFloat H, double y, const timeline::LabelPathLayout& layout)
{
    using Kind = timeline::LabelPathPiece::Kind;
    for (const timeline::LabelPathPiece& piece : layout.pieces) {
        setFill(context, piece.colour, piece.alpha);
        switch (piece.kind) {
        case Kind::text:
            CGContextShowTextAtPoint(context, piece.text.get(), CGTextStyle{kFontSize}, CGPointMake(piece.x, H - y));
            break;
        case Kind::arrow: {
            // Columns 1, 3, 5 and 7 pixels tall from the tip backwards.
            CGRect columns[4];
            for (int k = 0; k < 4; ++k)
                columns[k] = CGRectMake(piece.x - k, H - (piece.y0 + k + 1), 1, 2 * k + 1);
            CGContextFillRects(context, columns, 4);
            break;
        }
        case Kind::separator:
            CGContextFillRect(context, CGRectMake(piece.x, H - piece.y1, 1, piece.y1 - piece.y0));
            break;
        }
    }
}

}  // namespace

SInt32 TAGS__Get_Tag_Type_from_Label(CFStringRef name)
{
    if (!name)
        return 0;
    const bool brackets = CFStringFind(name, CFSTR("<"), 0).location != kCFNotFound &&
                          CFStringFind(name, CFSTR(">"), 0).location != kCFNotFound;
    return brackets && CFStringFind(name, CFSTR("<flag>"), kCFCompareCaseInsensitive).location != kCFNotFound
               ? kFlagTagType
               : 0;
}

SInt32 TAGS__Remove_Tags_from_Label(CFMutableStringRef name)
{
    if (TAGS__Get_Tag_Type_from_Label(name) != kFlagTagType)
        return 0;
    CFStringFindAndReplace(name, CFSTR("<flag>"), CFSTR(""), CFRangeMake(0, CFStringGetLength(name)),
                           kCFCompareCaseInsensitive);
    return 1;
}

CFMutableArrayRef XLABELS__Create_Copy_of_Array_limited_by_active_GROUPS(CFArrayRef path)
{
    const CFIndex count = CFArrayGetCount(path);
    if (count == 0)
        return nullptr;
    const CFIndex kept = count <= kActiveLabelGroups ? count : kActiveLabelGroups + 1;
    CFMutableArrayRef copy = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    for (CFIndex i = 0; i < kept; ++i) {
        const CFRef<CFMutableStringRef> text =
            CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, element(path, i)));
        CFArrayAppendValue(copy, text.get());
    }
    return copy;
}

namespace timeline {

LabelPathLayout layOutLabelPath(CFArrayRef path, LabelPathForm form, double x, double top, double bottom,
                                double max_width, bool highlight, bool separator)
{
    using Kind = LabelPathPiece::Kind;
    const bool cocoa = form == LabelPathForm::cocoa;
    const Colours colours = coloursFor(form, highlight);
    const double gap = cocoa ? 6 : textWidth(CFSTR("0"));
    const double halfGap = std::floor(gap / 2);
    const double middle = std::floor((top + bottom) / 2);
    LabelPathLayout layout;
    for (CFIndex i = CFArrayGetCount(path) - 1; i >= 0; --i) {
        const CFStringRef text = element(path, i);
        const bool name = i == 0;
        if (CFStringGetLength(text) == 0) {
            if (name && cocoa)
                break;
            continue;
        }
        bool flag = false;
        LabelPathPiece piece{Kind::text, printed(text, flag), flag ? colours.flag : name ? colours.name : colours.group};
        x += gap;
        piece.x = x;
        const double width = textWidth(piece.text.get());
        layout.pieces.push_back(std::move(piece));
        x += width;
        layout.width += width;
        if (!name) {
            if (cocoa)
                x += 2;
            const double tip = cocoa ? x + 4 : x + halfGap + 3;
            layout.pieces.push_back({Kind::arrow, {}, colours.arrow, 1, tip, middle});
        } else if (separator) {
            const double at = cocoa ? x + 2 : x + halfGap - 1;
            layout.pieces.push_back(
                {Kind::separator, {}, colours.separator, colours.separatorAlpha, at, top + 1, bottom - 1});
        }
        if (!cocoa)
            x += 3;
        if (name || (max_width >= 0 && layout.width > max_width))
            break;
    }
    layout.end = x;
    return layout;
}

}  // namespace timeline

SInt32 XLABEL_GROUPS__Print(CFArrayRef path, SInt16 top, SInt16 bottom, SInt32 max_width, Boolean highlight,
                            Boolean separator, SInt32& width_out)
{
    width_out = 0;
    GrafPtr port = nullptr;
    GetPort(&port);
    if (!port || CFArrayGetCount(path) == 0)
        return 0;
    Point pen{};
    GetPen(&pen);
    const timeline::LabelPathLayout layout = timeline::layOutLabelPath(
        path, timeline::LabelPathForm::quickdraw, pen.h, top, bottom, max_width, highlight, separator);
    Rect bounds{};
    GetPortBounds(port, &bounds);
    CGContextRef context = nullptr;
    if (QDBeginCGContext(port, &context) == noErr) {
        drawPieces(context, bounds.bottom - bounds.top, pen.v, layout);
        std::ignore = QDEndCGContext(port, &context);
    }
    width_out = static_cast<SInt32>(std::lround(layout.width));
    MoveTo(static_cast<SInt16>(std::lround(layout.end)), pen.v);
    return 0;
}

SInt32 XLABEL_GROUPS__Print_NS(double& x, double y, double view_height, CFArrayRef path, double top, double bottom,
                               double max_width, Boolean highlight, Boolean separator, double& width_out,
                               CGContextRef context)
{
    width_out = 0;
    if (!context) {
        NSGraphicsContext* current = NSGraphicsContext::currentContext();
        context = current ? current->CGContext() : nullptr;
    }
    const timeline::LabelPathLayout layout = timeline::layOutLabelPath(
        path, timeline::LabelPathForm::cocoa, x, top, bottom, max_width, highlight, separator);
    if (context)
        drawPieces(context, view_height, y, layout);
    x = layout.end;
    width_out = layout.width;
    return 0;
}
