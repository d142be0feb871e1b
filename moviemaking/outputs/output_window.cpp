#include "output_window.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "moviemaking/export/services.h"
#include "moviemaking/outputs/output_document_window.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event.h"
#include "platform/appkit/controls/menu.h"
#include "ui/pasteboard_types.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/views/view.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

namespace {

constexpr SInt16 kWidth = 620;
constexpr SInt16 kHeight = 560;
constexpr SInt16 kBreakLineGap = 6;   // below a section's content, above the next section
const RGBColor kBreakLineColour{50000, 50000, 50000};
const CFStringRef kCopyTableAsText = CFSTR("copyTableAsText:");

// The stacked sections on white, the first section's top at the top of the view.
class OutputDocumentView : public NSView {
public:
    OutputDocumentView(NSRect frame, OUTPUT_Class__& output) : NSView(frame), output_(output) {}

    void drawRect(NSRect dirty) override
    {
        NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
        CGContextRef context = graphics ? graphics->CGContext() : nullptr;
        if (!context)
            return;
        CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        CGContextFillRect(context, dirty);
        if (output_.Section_Count() > 0)
            output_.Draw_Sections(context, 1, output_.Section_Count(), 0, bounds().size.height);
        if (output_.Has_Selection())
            drawSelection(context, output_.c_selection);
        frameLastMatrixCell(context, output_.c_last_matrix_cell);
    }

    // A table section clicked with Control, or with the right button, offers its text for copying;
    // any other click starts selecting an area.
    void mouseDown(const NSEvent* event) override
    {
        if (event->modifierFlags() & NSEventModifierFlagControl) {
            offerTableText(event);
            return;
        }
        if (event->clickCount() >= 2) {
            double_clicked_ = true;
            output_.Handle_DOUBLE_Click_in_Display_Area(pointOf(outputPoint(event)), event->modifierFlags());
            return;
        }
        double_clicked_ = false;
        anchor_ = outputPoint(event);
        output_.c_selection = {-1000, -1000, -1000, -1000};
        setNeedsDisplay(true);
    }
    // The highlight colour blended over the area, outlined a little darker.
    void drawSelection(CGContextRef context, const Rect& r) const
    {
        const CGRect area = CGRectMake(r.left, bounds().size.height - r.bottom, r.right - r.left, r.bottom - r.top);
        CGContextSetRGBFillColor(context, 0.22, 0.45, 0.82, 0.4);
        CGContextFillRect(context, area);
        CGContextSetRGBStrokeColor(context, 0.18, 0.36, 0.66, 0.6);
        CGContextStrokeRect(context, CGRectMake(area.origin.x + 0.5, area.origin.y + 0.5, area.size.width - 1, area.size.height - 1));
    }
    void frameLastMatrixCell(CGContextRef context, const Rect& r) const
    {
        if (r.right <= r.left || r.bottom <= r.top)
            return;
        CGContextSetRGBStrokeColor(context, 20000 / 65535.0, 20000 / 65535.0, 20000 / 65535.0, 1);
        CGContextSetLineWidth(context, 1);
        CGContextStrokeRect(context, CGRectMake(r.left + 0.5, bounds().size.height - r.bottom + 0.5, r.right - r.left - 1,
                                                r.bottom - r.top - 1));
    }
    void mouseDragged(const NSEvent* event) override
    {
        if (!double_clicked_)
            select(outputPoint(event));
    }
    // A release without a drag counts as a plain click.
    void mouseUp(const NSEvent* event) override
    {
        if (double_clicked_)
            return;
        select(outputPoint(event));
        if (!output_.Has_Selection())
            output_.Handle_Single_Click_In_Organized_Matrix_Display(pointOf(outputPoint(event)), event->modifierFlags());
    }
    void rightMouseDown(const NSEvent* event) override { offerTableText(event); }
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (!CFEqual(action, kCopyTableAsText))
            return NSView::tryToPerform_with(action, sender);
        if (const std::string* text = output_.Table_Text_At(clicked_.x, clicked_.y)) {
            const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(*text));
            Put_Scrap_Text(string.get());
        }
        return true;
    }

private:
    static Point pointOf(NSPoint at)
    {
        const auto edge = [](CGFloat v) { return static_cast<SInt16>(std::clamp<CGFloat>(v, -32000, 32000)); };
        return {edge(at.y), edge(at.x)};
    }
    NSPoint outputPoint(const NSEvent* event) const
    {
        const NSPoint at = convertPoint_fromView(event->locationInWindow(), nullptr);
        return NSMakePoint(std::max<CGFloat>(0, at.x), std::max<CGFloat>(0, bounds().size.height - at.y));
    }
    void select(NSPoint to)
    {
        const Point a = pointOf(anchor_);
        const Point b = pointOf(to);
        Rect spanned{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
        output_.c_selection = spanned.right > spanned.left && spanned.bottom > spanned.top ? spanned : Rect{-10, -10, -10, -10};
        setNeedsDisplay(true);
    }
    void offerTableText(const NSEvent* event)
    {
        clicked_ = outputPoint(event);
        if (!output_.Table_Text_At(clicked_.x, clicked_.y))
            return;
        const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Pop Up Menu")));
        menu->addItemWithTitle_action_keyEquivalent(KQTranslate(CFSTR("Copy table as text"), nullptr), kCopyTableAsText, CFSTR(""));
        platform::popUpContextMenu_forView(menu.get(), this);
    }

    OUTPUT_Class__& output_;
    NSPoint clicked_{};   // in output coordinates, y down from the top
    NSPoint anchor_{};    // where the selecting drag began, likewise
    bool double_clicked_ = false;   // the press under way is a double click: no selecting drag
};

}  // namespace

OUTPUT_Class__::OUTPUT_Class__()
{
    const Rect bounds{60, 40, static_cast<SInt16>(60 + kHeight), static_cast<SInt16>(40 + kWidth)};
    c_window = Create_Output_Document_Window(bounds, this, OUTPUT_WINDOW, OUTPUT_WINDOW, CFSTR("Output"));
    NSWindow* host = NSWindow::fromWindowRef(c_window);
    if (!host)
        return;
    Move_Window_On_MAIN_Screen_If_Necessary(c_window);
    auto* scroll = new NSScrollView(NSMakeRect(0, 0, kWidth, kHeight));
    scroll->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    scroll->setHasHorizontalScroller(true);
    c_document = new OutputDocumentView(NSMakeRect(0, 0, kWidth, kHeight), *this);
    scroll->setDocumentView(c_document);
    c_document->release();
    NSWindow_setContentView(host, scroll);
    scroll->release();
}

OUTPUT_Class__::~OUTPUT_Class__()
{
    Delete_All_BUTTONv4s(buttons);
    WINDOW_LIST_PRV__Dispose_Owned_Window(c_window);
}

OUTPUT_Class__* OUTPUT_Class__::of(WindowRef window)
{
    if (!Exists(window) || windowType_F(window) != OUTPUT_WINDOW)
        return nullptr;
    return static_cast<OUTPUT_Class__*>(Object_Ptr_BASE(window, OUTPUT_WINDOW));
}

void OUTPUT_Class__::windowWillClose(NSWindow* window)
{
    WINDOW_LIST_PRV__Forget_Closing_Window(window, c_window);
    delete this;
}

OutputSection& OUTPUT_Class__::Create_New_Output_Section(SInt32 type)
{
    OutputSection section;
    section.type = type;
    section.top = Total_Height();
    c_sections.push_back(std::move(section));
    c_sections_changed = 1;
    return c_sections.back();
}

void OUTPUT_Class__::FinishUp_Picture_in_last_section(OutputPen& pen)
{
    if (c_sections.empty())
        return;
    OutputSection& section = c_sections.back();
    const SInt16 below = static_cast<SInt16>(section.extent.bottom + kBreakLineGap);
    pen.setColour(kBreakLineColour);
    pen.moveTo(0, below);
    pen.lineTo(std::max<SInt16>(section.extent.right, 300), below);
    pen.moveTo(0, static_cast<SInt16>(below + kBreakLineGap));
    pen.updateExtent();
    section.extent.bottom = static_cast<SInt16>(below + kBreakLineGap);
}

const OutputSection* OUTPUT_Class__::Section(SInt32 n) const
{
    return n >= 1 && n <= Section_Count() ? &c_sections[static_cast<size_t>(n - 1)] : nullptr;
}

SInt32 OUTPUT_Class__::Total_Height() const
{
    return c_sections.empty() ? 0 : c_sections.back().top + c_sections.back().height();
}

SInt32 OUTPUT_Class__::Maximum_Width() const
{
    SInt32 widest = 0;
    for (const OutputSection& section : c_sections)
        widest = std::max(widest, section.width());
    return widest;
}

void OUTPUT_Class__::Draw_Sections(CGContextRef context, SInt32 first, SInt32 last, CGFloat left, CGFloat top) const
{
    const OutputSection* start = Section(first);
    if (!start)
        return;
    for (SInt32 n = first; n <= last && n <= Section_Count(); ++n) {
        const OutputSection& section = *Section(n);
        Draw_Output_Picture(context, section.picture, left, top - (section.top - start->top));
    }
}

const std::string* OUTPUT_Class__::Table_Text_At(CGFloat h, CGFloat v) const
{
    for (const OutputSection& section : c_sections) {
        if (v >= section.top && v < section.top + section.height() && h >= 0 && h < std::max<SInt32>(section.width(), kWidth))
            return section.text.empty() ? nullptr : &section.text;
    }
    return nullptr;
}

void OUTPUT_Class__::Handle_Single_Click_In_Organized_Matrix_Display(Point where, NSEventModifierFlags modifiers)
{
    const OutputTableCell cell = Get_Section_Type_Column_Row(where);
    if (cell.type != kOutputSectionOrganisedCodeMatrixTable)
        return;
    const Rect& r = cell.cell;
    c_last_matrix_cell = r.right > r.left ? Rect{static_cast<SInt16>(r.top - 1), static_cast<SInt16>(r.left - 1),
                                                 static_cast<SInt16>(r.bottom + 1), static_cast<SInt16>(r.right + 1)}
                                          : Rect{0, 0, 0, 0};
    Redraw();
    if (const auto click = movieMakingServices().organisedTableClick)
        click(*Section(cell.section), cell, modifiers);
}

void OUTPUT_Class__::Handle_DOUBLE_Click_in_Display_Area(Point where, NSEventModifierFlags modifiers)
{
    const OutputTableCell cell = Get_Section_Type_Column_Row(where);
    const auto click = movieMakingServices().organisedTableDoubleClick;
    if (cell.type == kOutputSectionOrganisedCodeMatrixTable && click)
        click(*Section(cell.section), cell, modifiers);
}

void OUTPUT_Class__::Move_Output_Bottom_Into_View()
{
    auto* scroll = NSView_enclosingScrollView(c_document);
    const NSSize viewport = scroll ? scroll->frame().size : c_document->frame().size;
    const CGFloat height = std::max<CGFloat>(Total_Height(), viewport.height);
    const CGFloat width = std::max<CGFloat>(Maximum_Width(), viewport.width);
    c_document->setFrameSize(NSMakeSize(width, height));
    c_document->setNeedsDisplay(true);
    if (scroll)
        scroll->scrollDocumentRectToVisible(NSMakeRect(0, 0, 1, 1));
}

void OUTPUT_Class__::Redraw() const
{
    c_document->setNeedsDisplay(true);
}

SInt32 OUTPUT_Class__::Do_Output_Copy() const
{
    if (!Has_Selection()) {
        Msg(KQTranslate(CFSTR("Select an area to copy by clicking on the content and dragging the mouse while holding down the button."), nullptr));
        return 1;
    }
    const Rect& r = c_selection;
    CGContextRef context = CGBitmapContextCreate(static_cast<std::size_t>(r.right - r.left), static_cast<std::size_t>(r.bottom - r.top));
    if (!context)
        return 1;
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, CGRectMake(0, 0, r.right - r.left, r.bottom - r.top));
    Draw_Sections(context, 1, Section_Count(), -r.left, r.bottom);
    return PASTE_BOARD___Put_Bitmap_as_PNG(context) ? 0 : 1;
}

OUTPUT_Class__* Initialise_Output_Window()
{
    if (OUTPUT_Class__* front = OUTPUT_Class__::of(Front_Window_Of_Type(OUTPUT_WINDOW)))
        return front;
    auto* made = new OUTPUT_Class__;
    if (made->window())
        return made;
    delete made;
    Msg(reinterpret_cast<ConstStr255Param>("\x0e" "Out of memory."));
    return nullptr;
}

void FinishUp_Procedure_to_Output_Window(OUTPUT_Class__& output)
{
    output.Move_Output_Bottom_Into_View();
    NSWindow* host = NSWindow::fromWindowRef(output.window());
    if (host)
        host->makeKeyAndOrderFront();
}
