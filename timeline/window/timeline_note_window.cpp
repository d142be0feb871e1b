#include "timeline/window/timeline_note_window.h"

#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_text_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

#include <vector>

namespace {

constexpr SInt16 kDefaultSide = 400;
constexpr SInt16 kScreenInset = 40;
constexpr SInt16 kBelowToolbar = 23;
constexpr CGFloat kPictureX = 10;
constexpr CGFloat kPictureSide = 20;

// The ribbon: its background, the note picture, "Text for:  " and the timeline's title in bold,
// and a line along its bottom.
class NoteRibbonView : public NSView {
public:
    NoteRibbonView(NSRect frame, Edit_Time_Line_Note_DClass& note) : NSView(frame), note_(note) {}

    void drawRect(NSRect) override
    {
        NSGraphicsContext* current = NSGraphicsContext::currentContext();
        CGContextRef context = current ? current->CGContext() : nullptr;
        const NSRect all = bounds();
        CGContextSetRGBFillColor(context, 0.86, 0.86, 0.86, 1);
        CGContextFillRect(context, all);
        drawPicture(context, (all.size.height - kPictureSide) / 2);
        const CGTextStyle plain{10, false, false};
        const CGTextStyle bold{10, false, true};
        const CGFloat baseline = all.size.height / 2 - 4;
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGFloat x = kPictureX + kPictureSide + 12;
        const CFRef<CFStringRef> label = CFRef<CFStringRef>::adopt(
            CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@:  "), translatedMessage(CFSTR("Text for")).get()));
        x += CGContextShowTextAtPoint(context, label.get(), plain, CGPointMake(x, baseline));
        const CFRef<CFStringRef> title = CFRef<CFStringRef>::adopt(note_.ribbonTitle());
        CGContextShowTextAtPoint(context, title.get(), bold, CGPointMake(x, baseline));
        CGContextSetRGBFillColor(context, 0.45, 0.45, 0.45, 1);
        CGContextFillRect(context, CGRectMake(0, 0, all.size.width, 1));
    }

private:
    // A page with a folded corner and three lines of writing.
    static void drawPicture(CGContextRef context, CGFloat y)
    {
        CGContextSetRGBFillColor(context, 1.0, 0.93, 0.55, 1);
        CGContextFillRect(context, CGRectMake(kPictureX, y, kPictureSide - 4, kPictureSide));
        CGContextSetRGBStrokeColor(context, 0.55, 0.45, 0.1, 1);
        CGContextStrokeRect(context, CGRectMake(kPictureX + 0.5, y + 0.5, kPictureSide - 5, kPictureSide - 1));
        CGContextSetRGBFillColor(context, 0.4, 0.35, 0.2, 1);
        for (int line = 0; line < 3; ++line)
            CGContextFillRect(context, CGRectMake(kPictureX + 3, y + 5 + 4.0 * line, kPictureSide - 10, 1));
    }

    Edit_Time_Line_Note_DClass& note_;
};

// The rectangle of a new note window: the remembered one when there is one, else 400 × 400 at the
// top left of the main screen's usable area; a side of 49 px or less is widened to 60, lowered to 40.
Rect noteWindowBounds(const Time_Line__& timeline)
{
    Rect r = timeline.c_note_window_rect();
    if (r.left == r.right) {
        const NSRect area = q_SCREEN__Get_Available_Screen_NSRect(0);
        const auto left = static_cast<SInt16>(area.origin.x + kScreenInset);
        const auto top = static_cast<SInt16>(platform::mainScreenHeight() - (area.origin.y + area.size.height) + kBelowToolbar);
        r = Rect{top, left, static_cast<SInt16>(top + kDefaultSide), static_cast<SInt16>(left + kDefaultSide)};
    }
    if (r.right - r.left <= 49)
        r.right = static_cast<SInt16>(r.left + 60);
    if (r.bottom - r.top <= 49)
        r.bottom = static_cast<SInt16>(r.top + 40);
    return r;
}

}  // namespace

Edit_Time_Line_Note_DClass::Edit_Time_Line_Note_DClass(Time_Line__& timeline, const Rect& bounds)
{
    if (!Exists(timeline.window_ref()))
        return;
    c_ribbon_height = 40;
    if (!Initialise_Text_Window(bounds, BTW_EDIT_TL_NOTE_WINDOW, translatedMessage(CFSTR("Timeline Note")).get(),
                                [this](NSRect frame) { return new NoteRibbonView(frame, *this); }))
        return;
    textView()->setTextDidChange([this] { Copy_Text_To_Time_Line(); });

    c_linked_timeline_window = timeline.window_ref();
    timeline.window_state().c_linked_edit_TL_Note_Window__NO_LONGER_USED_2011_08_29 = c_window;
    c_closing_observer = Close_Window_With_Timeline(&c_window, timeline.window_unique_number());
    Copy_Text_Time_Line_Window_Store_TO_Edit_Note_Window();
}

Edit_Time_Line_Note_DClass::~Edit_Time_Line_Note_DClass()
{
    NSNotificationCenter::defaultCenter()->removeObserver(c_closing_observer);
    unlink();
}

void Edit_Time_Line_Note_DClass::unlink()
{
    if (Time_Line__* linked = timeline())
        if (WindowRef& link = linked->window_state().c_linked_edit_TL_Note_Window__NO_LONGER_USED_2011_08_29;
            link == c_window)
            link = nullptr;
}

Edit_Time_Line_Note_DClass* Edit_Time_Line_Note_DClass::of(WindowRef window)
{
    if (!Exists(window) || windowType_F(window) != BTW_EDIT_TL_NOTE_WINDOW)
        return nullptr;
    return static_cast<Edit_Time_Line_Note_DClass*>(static_cast<BASE_TEXT_Class*>(Object_Ptr(window, BTW_EDIT_TL_NOTE_WINDOW)));
}

Time_Line__* Edit_Time_Line_Note_DClass::timeline() const
{
    return timelineOfWindow(c_linked_timeline_window);
}

SInt32 Edit_Time_Line_Note_DClass::Copy_Text_Time_Line_Window_Store_TO_Edit_Note_Window()
{
    const Time_Line__* linked = timeline();
    if (!linked) {
        Msg(translatedMessage(CFSTR("Could not find the Timeline window.")).get());
        return 1;
    }
    textView()->setString(linked->c_note_text() ? linked->c_note_text().get() : CFSTR(""));
    return 0;
}

void Edit_Time_Line_Note_DClass::Will_Change_Text_From_Clipboard()
{
    if (Time_Line__* linked = timeline())
        linked->set_changed_since_save(1);
}

void Edit_Time_Line_Note_DClass::Copy_Text_To_Time_Line()
{
    Time_Line__* linked = timeline();
    if (!linked)
        return;
    CFStringRef text = textView()->string();
    CFStringRef note = linked->c_note_text() ? linked->c_note_text().get() : CFSTR("");
    if (CFStringCompare(note, text, 0) == kCFCompareEqualTo)
        return;
    linked->set_c_note_text(CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, text)));
    linked->set_changed_since_save(1);
    c_edited = true;
}

void Edit_Time_Line_Note_DClass::Draw_Ribbon()
{
    Invalidate_Ribbon();
}

CFStringRef Edit_Time_Line_Note_DClass::ribbonTitle() const
{
    NSWindow* host = Exists(c_linked_timeline_window) ? NSWindow::fromWindowRef(c_linked_timeline_window) : nullptr;
    return CFStringCreateCopy(nullptr, host && host->title() ? host->title() : CFSTR(""));
}

void Edit_Time_Line_Note_DClass::windowWillClose(NSWindow* window)
{
    Copy_Text_To_Time_Line();
    if (Time_Line__* linked = timeline(); linked && c_edited) {
        Rect bounds = linked->c_note_window_rect();
        std::ignore = GetWindowBounds(c_window, kWindowContentRgn, &bounds);
        linked->set_c_note_window_rect(bounds);
    }
    unlink();
    Forget_Closing_Window(window);
    delete this;
}

// ---- The timeline's side ----

SInt32 Create_new_Edit_Time_Line_Note_DClass_Window(Time_Line__& timeline)
{
    auto* note = new Edit_Time_Line_Note_DClass(timeline, noteWindowBounds(timeline));
    if (!note->window()) {
        delete note;
        return 0;
    }
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(nullptr, note->window());
    ShowWindow(note->window());
    SelectWindow(note->window());
    NSWindow_makeFirstResponder(NSWindow::fromWindowRef(note->window()), note->textView());
    return 0;
}

SInt32 Show_Time_Line_Notes(Time_Line__& timeline)
{
    WindowRef& link = timeline.window_state().c_linked_edit_TL_Note_Window__NO_LONGER_USED_2011_08_29;
    if (Edit_Time_Line_Note_DClass* open = Edit_Time_Line_Note_DClass::of(link)) {
        SelectWindow(open->window());
        return 0;
    }
    link = nullptr;
    return Create_new_Edit_Time_Line_Note_DClass_Window(timeline);
}

void Invalidate_Edit_Time_Line_Note_Ribbon(Time_Line__& timeline)
{
    const WindowRef link = timeline.window_state().c_linked_edit_TL_Note_Window__NO_LONGER_USED_2011_08_29;
    if (Edit_Time_Line_Note_DClass* open = Edit_Time_Line_Note_DClass::of(link))
        open->Draw_Ribbon();
}

SInt32 Show_Time_Line_Notes()
{
    Time_Line__* timeline = timelineOfWindow(Front_NSWindow_Of_Type(TIMELINE_WINDOW));
    if (!timeline)
        return -1;
    return Show_Time_Line_Notes(*timeline);
}
