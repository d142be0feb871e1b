#include "ui/dialogs/dialog_file_list.h"

#include "core/rectangles.h"
#include "core/console.h"
#include "core/text/string_conversions.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"

#include <algorithm>
#include <utility>

namespace {

constexpr SInt32 kScrollBarWidth = 16;
constexpr SInt32 kScrollBarRange = 10000;
constexpr SInt32 kMostSwaps = 9999;
constexpr CGFloat kRowTextInset = 3;
constexpr SInt16 kRowTextSize = 12;

NSRect listFrame(const Rect& rect)
{
    NSRect frame;
    Copy_Rect_to_HIRect(frame, rect);
    return frame;
}

bool inRect(Point point, const Rect& rect)
{
    return point.h >= rect.left && point.h < rect.right && point.v >= rect.top && point.v < rect.bottom;
}

CFRef<CFStringRef> specName(const FSSpec& spec)
{
    CFRef<CFStringRef> name = pStr_to_cfString(spec.name);
    return name ? name : CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, CFSTR("")));
}

// The list over its user item: rows, the empty area below them and the scroll bar. Flipped, in
// the dialog's coordinates less the item's corner.
class Dialog_List_View final : public NSView {
public:
    Dialog_List_View(NSRect frame, Dialog_List_Class__& list) : NSView(frame), list_(list) {}
    bool isFlipped() const override { return true; }

    void drawRect(NSRect) override
    {
        CGContextRef context = NSGraphicsContext::currentContext()->CGContext();
        const Rect adjusted = list_.Get_Adjusted_User_Item_Rect();
        const NSRect whole = local(adjusted);
        CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        CGContextFillRect(context, whole);
        for (SInt32 row = 1; row <= list_.count; ++row)
            drawRow(context, row);
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
        CGContextStrokeRect(context, whole);
        drawScrollBar(context);
    }

    void mouseDown(const NSEvent* event) override
    {
        const NSPoint point = convertPoint_fromView(event->locationInWindow(), nullptr);
        Rect bar;
        list_.Get_Rect_Vertical_scroll_bar(bar);
        const NSRect barFrame = local(bar);
        if (NSPointInRect(point, barFrame)) {
            list_.Scroll_UP_DOWN(point.y >= barFrame.origin.y + barFrame.size.height / 2);
            return;
        }
        const Point inDialog{static_cast<SInt16>(point.y + frame().origin.y), static_cast<SInt16>(point.x + frame().origin.x)};
        list_.Select_Row_Clicked_In(inDialog);
    }

private:
    NSRect local(const Rect& rect) const
    {
        NSRect frame = listFrame(rect);
        frame.origin.x -= this->frame().origin.x;
        frame.origin.y -= this->frame().origin.y;
        return frame;
    }

    void drawRow(CGContextRef context, SInt32 row)
    {
        const NSRect frame = local(list_.Get_Rect_for_Dialog_List_Row(row));
        if (list_.Get_Row_Selection(row)) {
            CGContextSetRGBFillColor(context, 0.6, 0.75, 1, 1);
            CGContextFillRect(context, frame);
        }
        CFRef<CFStringRef> name = list_.Row_Display_Name(row);
        if (CFStringGetLength(name.get()) == 0)
            name = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, CFSTR(" - - - ")));
        const CGTextStyle style{kRowTextSize, false, false};
        const CGFloat width = CGTextMeasure(name.get(), style).width;
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGContextShowTextInRect(context, name.get(), style,
                                CGRectMake(frame.origin.x + kRowTextInset, frame.origin.y, width, frame.size.height));
    }

    void drawScrollBar(CGContextRef context)
    {
        Rect bar;
        list_.Get_Rect_Vertical_scroll_bar(bar);
        const NSRect track = local(bar);
        CGContextSetRGBFillColor(context, 0.9, 0.9, 0.9, 1);
        CGContextFillRect(context, track);
        if (list_.scroll_maximum <= list_.scroll_minimum)
            return;
        const CGFloat thumb = 16;
        const CGFloat fraction = static_cast<CGFloat>(list_.scroll_value - list_.scroll_minimum) /
                                 (list_.scroll_maximum - list_.scroll_minimum);
        CGContextSetRGBFillColor(context, 0.55, 0.55, 0.55, 1);
        CGContextFillRect(context, CGRectMake(track.origin.x + 2, track.origin.y + fraction * (track.size.height - thumb),
                                              track.size.width - 4, thumb));
    }

    Dialog_List_Class__& list_;
};

}  // namespace

Dialog_List_Class__::Dialog_List_Class__()
{
    rows_.resize(1);
}

Dialog_List_Class__::~Dialog_List_Class__()
{
    if (view_)
        view_->removeFromSuperview();
    count = 0;
}

Dialog_List_ROW_Class* Dialog_List_Class__::row(SInt32 number) const
{
    return number >= 1 && static_cast<size_t>(number) < rows_.size() ? rows_[static_cast<size_t>(number)].get() : nullptr;
}

SInt32 Dialog_List_Class__::Link_Dialog_Item_To_list_class_and_INITIALISE(DialogRef linked, SInt16 item)
{
    if (!linked || item == 0 || !linked->item(item))
        return -1;
    dialog = linked;
    user_item = item;
    const CGFloat line = CGTextMeasure(CFSTR("0"), CGTextStyle{static_cast<CGFloat>(linked->size), false, false}).height;
    row_height = static_cast<SInt32>(line * 1.2 - 1);
    if (row_height < 1)
        row_height = 1;
    scroll_minimum = scroll_maximum = scroll_value = 1;
    if (view_)
        view_->removeFromSuperview();
    auto* view = new Dialog_List_View(listFrame(linked->item(item)->rect), *this);
    NSWindow_contentView(linked->window)->addSubview(view);
    view->release();
    view_ = view;
    return 0;
}

SInt32 Dialog_List_Class__::Add_Row_to_Dialog_List()
{
    rows_.push_back(std::make_unique<Dialog_List_ROW_Class>());
    ++count;
    Draw_Dialog_List();
    return count;
}

SInt32 Dialog_List_Class__::Set_Dialog_List_Row_FSSpec_and_FSRef(SInt32 number, const FSSpec& spec, const FSRef& ref)
{
    if (!validRow(number))
        return -1;
    row(number)->spec = spec;
    row(number)->ref = ref;
    Draw_Dialog_List();
    return 0;
}

SInt32 Dialog_List_Class__::Does_Row_in_List_Contain(const FSSpec& spec) const
{
    const CFRef<CFStringRef> wanted = specName(spec);
    for (SInt32 number = 1; number <= count; ++number) {
        const Dialog_List_ROW_Class* found = row(number);
        if (!found)
            return -1;
        if (found->spec.vRefNum == spec.vRefNum && found->spec.parID == spec.parID &&
            CFStringCompare(specName(found->spec).get(), wanted.get(),
                            kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive) == kCFCompareEqualTo)
            return number;
    }
    return 0;
}

SInt32 Dialog_List_Class__::Remove_Row_from_Dialog_List(SInt32 number)
{
    if (Move_Row_to_end_of_List(number) != 0)
        return -1;
    rows_.pop_back();
    --count;
    Update_Vertical_ScrollBar();
    Draw_Dialog_List();
    return 0;
}

SInt32 Dialog_List_Class__::Move_Row_to_end_of_List(SInt32 number)
{
    if (!validRow(number))
        return -1;
    for (SInt32 at = number; at < count; ++at)
        std::swap(rows_[static_cast<size_t>(at)], rows_[static_cast<size_t>(at + 1)]);
    Draw_Dialog_List();
    return 0;
}

SInt32 Dialog_List_Class__::Set_Row_Selection(SInt32 number, SInt32 state)
{
    if (!validRow(number))
        return -1;
    row(number)->selected = state > 0 ? 1 : 0;
    Draw_Dialog_List();
    return 0;
}

SInt32 Dialog_List_Class__::Get_Row_Selection(SInt32 number) const
{
    return validRow(number) ? row(number)->selected : 0;
}

SInt32 Dialog_List_Class__::Set_All_Rows_Selections(SInt32 state)
{
    for (SInt32 number = 1; number <= count; ++number)
        Set_Row_Selection(number, state);
    return 0;
}

SInt32 Dialog_List_Class__::Get_Row_Clicked_In(Point point) const
{
    for (SInt32 number = 1; number <= count; ++number)
        if (inRect(point, Get_Rect_for_Dialog_List_Row(number)))
            return number;
    return 0;
}

SInt32 Dialog_List_Class__::Select_Row_Clicked_In(Point point)
{
    const SInt32 clicked = Get_Row_Clicked_In(point);
    if (clicked) {
        Set_All_Rows_Selections(0);
        Set_Row_Selection(clicked, 1);
    }
    if (dialog)
        dialog->item_hit = user_item;
    return clicked;
}

SInt32 Dialog_List_Class__::Sort_Alphabetically_from_item_to_item(SInt32 first, SInt32 last)
{
    if (first < 1 || first >= last)
        return -1;
    SInt32 swaps = 0;
    bool swapped = true;
    while (swapped && swaps <= kMostSwaps) {
        swapped = false;
        for (SInt32 at = first; at < last; ++at) {
            if (!row(at) || !row(at + 1))
                continue;
            if (CFStringCompare(Row_Display_Name(at).get(), Row_Display_Name(at + 1).get(),
                                kCFCompareCaseInsensitive | kCFCompareNumerically) == kCFCompareGreaterThan) {
                std::swap(rows_[static_cast<size_t>(at)], rows_[static_cast<size_t>(at + 1)]);
                ++swaps;
                swapped = true;
            }
        }
    }
    Draw_Dialog_List();
    return 0;
}

void Dialog_List_Class__::Draw_Dialog_List()
{
    if (view_)
        view_->setNeedsDisplay(true);
}

SInt32 Dialog_List_Class__::Draw_Dialog_List_Row(SInt32 number)
{
    if (!validRow(number))
        return -1;
    Draw_Dialog_List();
    return 0;
}

void Dialog_List_Class__::Scroll_UP_DOWN(bool down)
{
    if (down) {
        if (Get_Rect_for_Dialog_List_Row(count).bottom > Get_Adjusted_User_Item_Rect().bottom)
            scroll_offset -= row_height;
    } else {
        scroll_offset += row_height;
    }
    if (scroll_offset > 0)
        scroll_offset = 0;
    Update_Vertical_ScrollBar();
    Draw_Dialog_List();
}

SInt32 Dialog_List_Class__::Scroll_Row_into_View_as_required(SInt32 number)
{
    if (!validRow(number))
        return -1;
    const Rect list = Get_Adjusted_User_Item_Rect();
    while (Get_Rect_for_Dialog_List_Row(number).bottom > list.bottom)
        Scroll_UP_DOWN(true);
    while (Get_Rect_for_Dialog_List_Row(number).top < list.top && scroll_offset < 0)
        Scroll_UP_DOWN(false);
    return 0;
}

void Dialog_List_Class__::Update_Vertical_ScrollBar()
{
    const Rect list = Get_Adjusted_User_Item_Rect();
    const SInt32 content = count * row_height;
    const SInt32 visible = list.bottom - list.top;
    const SInt32 hidden = std::max<SInt32>(0, content + scroll_offset - visible);
    const SInt32 shown = std::max<SInt32>(0, -scroll_offset);
    const SInt32 range = hidden + shown;
    if (range <= 0) {
        scroll_minimum = scroll_maximum = scroll_value = 1;
    } else {
        scroll_minimum = 1;
        scroll_maximum = kScrollBarRange;
        scroll_value = std::clamp<SInt32>(shown * kScrollBarRange / range, scroll_minimum, scroll_maximum);
    }
    Draw_Dialog_List();
}

Rect Dialog_List_Class__::Get_Adjusted_User_Item_Rect() const
{
    DialogItem* found = dialog ? dialog->item(user_item) : nullptr;
    if (!found) {
        Show_cStr("Get_Adjusted_User_Item_Rect: the list is not linked", 1);
        return Rect{0, 0, 0, 0};
    }
    Rect rect = found->rect;
    rect.bottom = static_cast<SInt16>(rect.bottom - ((rect.bottom - rect.top) % row_height) + 1);
    return rect;
}

Rect Dialog_List_Class__::Get_Rect_for_Dialog_List_Row(SInt32 number) const
{
    if (number < 1 || number > count || !dialog)
        return Rect{0, 0, 0, 0};
    const Rect list = Get_Adjusted_User_Item_Rect();
    const auto top = static_cast<SInt16>(list.top + (number - 1) * row_height + scroll_offset);
    return Rect{top, static_cast<SInt16>(list.left + 1), static_cast<SInt16>(top + row_height),
                static_cast<SInt16>(list.right - kScrollBarWidth)};
}

void Dialog_List_Class__::Get_Rect_Vertical_scroll_bar(Rect& out) const
{
    if (!dialog || !dialog->item(user_item)) {
        out = Rect{0, 0, 0, 0};
        return;
    }
    const Rect list = Get_Adjusted_User_Item_Rect();
    out = Rect{list.top, static_cast<SInt16>(list.right - kScrollBarWidth), static_cast<SInt16>(list.bottom - 1),
               list.right};
}

CFRef<CFStringRef> Dialog_List_Class__::Row_Display_Name(SInt32 number) const
{
    const Dialog_List_ROW_Class* found = row(number);
    if (!found)
        return CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, CFSTR("")));
    HFSUniStr255 name{};
    if (FSGetCatalogInfo(&found->ref, 0, nullptr, &name, nullptr, nullptr) == noErr && name.length > 0)
        return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, name.unicode, name.length));
    return specName(found->spec);
}
