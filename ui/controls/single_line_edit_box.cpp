#include "ui/controls/single_line_edit_box.h"

#include "core/text/bytestrings.h"
#include "core/resource_pictures.h"
#include "core/time.h"
#include "platform/cf/string.h"
#include "ui/pasteboard_types.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr SInt32 kBackspace = 8;
constexpr SInt32 kLeftArrow = 28;
constexpr SInt32 kRightArrow = 29;
constexpr SInt32 kUpArrow = 30;
constexpr SInt32 kDownArrow = 31;
constexpr SInt16 kNoTextOnClipboard = -102;

RGBColor darkened(RGBColor c, double fraction)
{
    return {UInt16(c.red * fraction), UInt16(c.green * fraction), UInt16(c.blue * fraction)};
}

RGBColor lightened(RGBColor c, double fraction)
{
    const auto up = [fraction](UInt16 v) { return UInt16(v + (65535 - v) * fraction); };
    return {up(c.red), up(c.green), up(c.blue)};
}

constexpr RGBColor kHighlight{0xB400, 0xD500, 0xFE00};
constexpr RGBColor kThemeFrame{0x8800, 0x8800, 0x8800};

UInt32 ticksNow() { return static_cast<UInt32>(Secs() * 60); }

}  // namespace

// The box's window as the current port with the box's font, both restored when the scope ends.
class single_Line_Text_Edit_CLASS::PortScope {
public:
    explicit PortScope(const single_Line_Text_Edit_CLASS& box)
    {
        GetPort(&previous_);
        if (box.window)
            SetPortWindowPort(box.window);
        GrafPtr port = nullptr;
        GetPort(&port);
        if (port) {
            font_ = GetPortTextFont(port);
            size_ = GetPortTextSize(port);
        }
        TextFont(box.font);
        TextSize(box.size);
    }
    ~PortScope()
    {
        TextFont(font_);
        TextSize(size_);
        SetPort(previous_);
    }

private:
    GrafPtr previous_ = nullptr;
    SInt16 font_ = 0;
    SInt16 size_ = 0;
};

single_Line_Text_Edit_CLASS::single_Line_Text_Edit_CLASS(const Rect& box) : box(box), font(Get_TextFont_LANGUAGE()) {}

bool single_Line_Text_Edit_CLASS::Valid_or_Modified_Key(SInt32& key)
{
    return key != 3 && key != 9 && key != 13 && key != 16;
}

SInt32 single_Line_Text_Edit_CLASS::Set_edit_String(ConstStr255Param string)
{
    text.assign(reinterpret_cast<const char*>(string + 1), string[0]);
    collapseAt(std::min<SInt32>(selection_start, Get_Max_Letters()));
    return 0;
}

void single_Line_Text_Edit_CLASS::Activate()
{
    const bool changed = active != 1;
    active = 1;
    resetCursor();
    if (changed)
        Draw_Single_Line_Edit_Box_and_String(false);
}

void single_Line_Text_Edit_CLASS::Deactivate()
{
    const bool changed = active != 0;
    active = 0;
    if (changed)
        Draw_Single_Line_Edit_Box_and_String(false);
}

SInt32 single_Line_Text_Edit_CLASS::widthOf(SInt32 count)
{
    count = std::clamp<SInt32>(count, 0, Get_Max_Letters());
    const PortScope scope(*this);
    return TextWidth(text.data(), 0, static_cast<SInt16>(count));
}

SInt32 single_Line_Text_Edit_CLASS::dotWidth()
{
    const PortScope scope(*this);
    return TextWidth(".", 0, 1);
}

SInt32 single_Line_Text_Edit_CLASS::xOf(SInt32 position) { return box.left + scroll + dotWidth() + 1 + widthOf(position); }

bool single_Line_Text_Edit_CLASS::addsNoWidth(SInt32 position) { return widthOf(position + 1) == widthOf(position); }

SInt32 single_Line_Text_Edit_CLASS::Distance_between_left_of_edit_box_and_first_letter() { return dotWidth() + 2; }

SInt32 single_Line_Text_Edit_CLASS::Cursor_x_offset() { return Cursor_x_offset(selection_start); }

SInt32 single_Line_Text_Edit_CLASS::Cursor_x_offset(SInt32 position) { return dotWidth() + widthOf(position) + 1; }

SInt32 single_Line_Text_Edit_CLASS::Get_Absolute_Cursor_position_in_Pixels()
{
    return Get_Absolute_position_in_Pixels(selection_start);
}

SInt32 single_Line_Text_Edit_CLASS::Get_Absolute_position_in_Pixels(SInt32 position)
{
    return box.left + scroll + Cursor_x_offset(position);
}

void single_Line_Text_Edit_CLASS::collapseAt(SInt32 position)
{
    selection_start = selection_end = std::clamp<SInt32>(position, 0, Get_Max_Letters());
}

void single_Line_Text_Edit_CLASS::Increment_Cursor_position() { collapseAt(selection_end + 1); }

void single_Line_Text_Edit_CLASS::Decrement_cursor_position() { collapseAt(selection_start - 1); }

void single_Line_Text_Edit_CLASS::resetCursor()
{
    cursor_time = ticksNow();
    cursor_shown = 1;
}

void single_Line_Text_Edit_CLASS::stretchSelection()
{
    if (selection_start == selection_end)
        return;
    if (selection_start > selection_end)
        std::swap(selection_start, selection_end);
    if (selection_start > 0 && addsNoWidth(selection_start))
        ++selection_start;
    if (selection_end < Get_Max_Letters() && addsNoWidth(selection_end))
        ++selection_end;
}

void single_Line_Text_Edit_CLASS::Move_position_in_view_if_necessary(SInt32 x, bool step)
{
    SInt32 xWidth = 0;
    {
        const PortScope scope(*this);
        xWidth = TextWidth("X", 0, 1);
    }
    const SInt32 left = box.left + xWidth;
    const SInt32 right = box.right - xWidth;
    if (x < left)
        scroll += step ? 1 : left - x;
    else if (x > right)
        scroll -= step ? 1 : x - right;
    scroll = std::min<SInt32>(scroll, 0);
}

void single_Line_Text_Edit_CLASS::keepCursorVisible() { Move_position_in_view_if_necessary(xOf(selection_start), false); }

SInt32 single_Line_Text_Edit_CLASS::Delete_selected_characters()
{
    if (selection_start > selection_end)
        std::swap(selection_start, selection_end);
    text.erase(selection_start, selection_end - selection_start);
    collapseAt(selection_start);
    return 0;
}

void single_Line_Text_Edit_CLASS::insertBytes(const std::string& bytes)
{
    text.insert(selection_start, bytes);
    collapseAt(selection_start + static_cast<SInt32>(bytes.size()));
}

SInt32 single_Line_Text_Edit_CLASS::Do_Key_Down(SInt32 key)
{
    if (!Valid_or_Modified_Key(key))
        return 0;
    stretchSelection();
    const bool selected = selection_start != selection_end;
    switch (key) {
    case kBackspace:
        if (selected) {
            Delete_selected_characters();
        } else {
            const SInt32 before = xOf(selection_start);
            do {
                if (selection_start == 0)
                    break;
                text.erase(selection_start - 1, 1);
                collapseAt(selection_start - 1);
            } while (xOf(selection_start) == before && selection_start > 0);
        }
        if (text.empty())
            scroll = 0;
        break;
    case kLeftArrow: {
        SInt32 position = selection_start;
        const SInt32 before = xOf(position);
        do
            position = std::max<SInt32>(position - 1, 0);
        while (xOf(position) == before && position > 0);
        collapseAt(position);
        break;
    }
    case kRightArrow: {
        SInt32 position = selection_end;
        const SInt32 before = xOf(position);
        while (position < Get_Max_Letters()) {
            ++position;
            if (xOf(position) != before)
                break;
        }
        if (position < Get_Max_Letters() && addsNoWidth(position))
            ++position;
        collapseAt(position);
        break;
    }
    case kUpArrow: collapseAt(0); break;
    case kDownArrow: collapseAt(Get_Max_Letters()); break;
    default:
        if (selected)
            Delete_selected_characters();
        insertBytes(std::string(1, static_cast<char>(key)));
        break;
    }
    if (Cursor_showing())
        keepCursorVisible();
    resetCursor();
    stretchSelection();
    Draw_Single_Line_Edit_Box_and_String(false);
    return 0;
}

SInt32 single_Line_Text_Edit_CLASS::Move_Cursor_To_Mouse_Click(Point where)
{
    const SInt32 length = Get_Max_Letters();
    SInt32 position = 0;
    while (position < length && xOf(position) < where.h)
        ++position;
    if (position > 0 && where.h < (xOf(position - 1) + xOf(position)) / 2)
        --position;
    if (position < length && addsNoWidth(position))
        ++position;
    collapseAt(position);
    resetCursor();
    Draw_Single_Line_Edit_Box_and_String(false);
    return 0;
}

SInt32 single_Line_Text_Edit_CLASS::Do_Copy()
{
    stretchSelection();
    const SInt32 start = std::min(selection_start, selection_end);
    const SInt32 count = std::min(std::abs(selection_end - selection_start), Get_Max_Letters());
    const std::string bytes = text.substr(start, count);
    const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
        nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()), TRANSLATE_v2__Get_ENCODING(), false));
    Put_Scrap_Text(string ? string.get() : CFSTR(""));
    return 0;
}

SInt32 single_Line_Text_Edit_CLASS::Do_Cut()
{
    Do_Copy();
    Delete_selected_characters();
    if (text.empty())
        scroll = 0;
    Draw_Single_Line_Edit_Box_and_String(false);
    return 0;
}

SInt32 single_Line_Text_Edit_CLASS::Do_Paste()
{
    const CFRef<CFStringRef> string = Copy_Scrap_Text();
    if (!string) {
        std::fprintf(stderr, "scrap error: %d\n", kNoTextOnClipboard);
        return -1;
    }
    const CFIndex length = CFStringGetLength(string.get());
    if (length > 0) {
        CFIndex needed = 0;
        CFStringGetBytes(string.get(), CFRangeMake(0, length), TRANSLATE_v2__Get_ENCODING(), '?', false, nullptr, 0, &needed);
        std::string bytes(static_cast<size_t>(needed), '\0');
        CFStringGetBytes(string.get(), CFRangeMake(0, length), TRANSLATE_v2__Get_ENCODING(), '?', false,
                         reinterpret_cast<UInt8*>(bytes.data()), needed, nullptr);
        Delete_selected_characters();
        insertBytes(bytes);
        keepCursorVisible();
    }
    Draw_Single_Line_Edit_Box_and_String(false);
    return 0;
}

void single_Line_Text_Edit_CLASS::Draw_Selection_area()
{
    if (!active || Cursor_showing())
        return;
    const Rect area{static_cast<SInt16>(box.top + 3), static_cast<SInt16>(xOf(selection_start)),
                    static_cast<SInt16>(box.bottom - 3), static_cast<SInt16>(xOf(selection_end) + 1)};
    RGBForeColor(&kHighlight);
    PaintRect(&area);
}

void single_Line_Text_Edit_CLASS::Draw_Cursor()
{
    if (!cursor_shown || !Cursor_showing())
        return;
    const SInt32 x = xOf(selection_start);
    RGBForeColor(&text_colour);
    MoveTo(static_cast<SInt16>(x), static_cast<SInt16>(box.top + 3));
    LineTo(static_cast<SInt16>(x), static_cast<SInt16>(box.bottom - 4));
}

void single_Line_Text_Edit_CLASS::Draw_Single_Line_Edit_Box_and_String(bool cursorOnly)
{
    if (!window)
        return;
    const SInt32 cursorX = xOf(selection_start);
    if (cursorOnly && cursorX == last_cursor_x && (cursorX > box.right || cursorX <= box.left - 2))
        return;
    last_cursor_x = cursorX;
    const PortScope scope(*this);
    RgnHandle savedClip = NewRgn();
    GetClip(savedClip);
    ClipRect(&box);
    const Rect inner{static_cast<SInt16>(box.top + 1), static_cast<SInt16>(box.left + 1), static_cast<SInt16>(box.bottom - 1),
                     static_cast<SInt16>(box.right - 1)};
    const RGBColor background = active ? background_colour : darkened(background_colour, 0.95);
    RGBForeColor(&background);
    PaintRect(&inner);
    Draw_Selection_area();
    FontInfo metrics{};
    GetFontInfo(&metrics);
    const SInt32 baseline = box.top + (box.bottom - box.top - (metrics.ascent + metrics.descent)) / 2 + metrics.ascent;
    const RGBColor ink = active ? text_colour : lightened(text_colour, 0.6);
    RGBForeColor(&ink);
    MoveTo(static_cast<SInt16>(xOf(0) + 1), static_cast<SInt16>(baseline));
    DrawText(text.data(), 0, static_cast<SInt16>(text.size()));
    if (active) {
        Draw_Cursor();
        RGBForeColor(&kThemeFrame);
        FrameRect(&inner);
    }
    RGBForeColor(&frame_colour);
    FrameRect(&box);
    SetClip(savedClip);
    DisposeRgn(savedClip);
}
