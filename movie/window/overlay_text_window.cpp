#include "movie/window/overlay_text_window.h"

#include "movie/movie_info.h"
#include "movie/overlay_text.h"
#include "movie/player/movie_display.h"
#include "movie/user_data_text.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/developer_log.h"
#include "platform/media/movie_view.h"
#include "ui/preference_store.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kForcedRedrawTime = -996.0;
constexpr double kTimeNudge = 0.0001;

// The text of one chapter over the picture of a movie display; takes no clicks.
class KQOverlayTextView : public NSView {
public:
    explicit KQOverlayTextView(NSRect frame) : NSView(frame) {}

    NSView* hitTest(NSPoint) override { return nullptr; }

    void show(CFStringRef overlayText, long rowsDown, double heightFactor, double alpha)
    {
        text_ = CFRef<CFStringRef>::retain(overlayText);
        rowsDown_ = rowsDown;
        heightFactor_ = heightFactor;
        alpha_ = alpha;
        setNeedsDisplay(true);
    }

    void drawRect(NSRect) override
    {
        NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
        CGContextRef context = graphics ? graphics->CGContext() : nullptr;
        if (!context)
            return;
        CGContextClearRect(context, bounds());
        if (!text_)
            return;
        std::vector<OVERLAY_TEXT__item__to_draw_on_window> items;
        OVERLAY_TEXT__Create_Array_of_temp_Items_to_Draw_from_XML_cfStr__908(text_.get(), items);
        if (items.empty())
            return;
        items.front().rows_down = rowsDown_;
        const Rect port{0, 0, static_cast<SInt16>(bounds().size.height), static_cast<SInt16>(bounds().size.width)};
        Rect area = port;
        if (heightFactor_ != 0 && heightFactor_ != 1)
            area.bottom = static_cast<SInt16>(area.top + static_cast<long>((port.bottom - port.top) / heightFactor_));
        CGContextSaveGState(context);
        CGContextSetAlpha(context, alpha_);
        OVERLAY_TEXT__Draw_temp_Items_class_in_Context__908(&items, context, area, port,
                                                            static_cast<long>(items.size()), graphics);
        CGContextRestoreGState(context);
    }

private:
    CFRef<CFStringRef> text_;
    long rowsDown_ = 0;
    double heightFactor_ = 1;
    double alpha_ = 1;
};

// The picture of the display's movie in its content view's coordinates.
NSRect pictureFrame(const Movie_Display_Class__& display)
{
    const QTMovieView__MD_AM_Y* view = display.qt_Movie_View;
    const NSRect frame = view->frame();
    const NSRect picture = view->movieBounds();
    return NSMakeRect(frame.origin.x + picture.origin.x, frame.origin.y + picture.origin.y, picture.size.width,
                      picture.size.height);
}

// The display's overlay view over its picture, made on first use.
KQOverlayTextView* overlayView(Movie_Display_Class__& display)
{
    NSView* content = display.c_ns_Window_MD ? NSWindow_contentView(display.c_ns_Window_MD) : nullptr;
    if (!content || !display.qt_Movie_View)
        return nullptr;
    for (NSView* subview : content->subviews())
        if (auto* found = dynamic_cast<KQOverlayTextView*>(subview)) {
            if (!NSEqualRects(found->frame(), pictureFrame(display)))
                found->setFrame(pictureFrame(display));
            return found;
        }
    const CFRef<KQOverlayTextView*> made = CFRef<KQOverlayTextView*>::adopt(new KQOverlayTextView(pictureFrame(display)));
    content->addSubview(made.get());
    return made.get();
}

long angleRows(Movie movie)
{
    SInt32 across = 0;
    SInt32 down = 0;
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(movie, &across, &down);
    return down;
}

}  // namespace

SInt32 OVERLAY_TEXT_and_DRAWING__Draw_on_Movie__INITIALISE_if_necessary_701(Movie_Display_Class__& display)
{
    if (display.overlay_Draw_State != 0)
        return 0;
    display.overlay_Draw_State = 1;
    if (display.c_linked_OVERLAY_TEXT_MAIN_object) {
        platform::developerLog(platform::LogLevel::Note, "overlay_text", "the display has its overlay already");
        return 0;
    }
    OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* overlay = OVERLAY_TEXT__Read_Overlay_Track(display.q_Movie_MD, false);
    if (!overlay) {
        display.overlay_Draw_State = -1;
        return 0;
    }
    display.c_linked_OVERLAY_TEXT_MAIN_object.reset(overlay);
    return 0;
}

SInt32 OVERLAY_TEXT__Draw_TEXT_Item_on_Movie(Movie_Display_Class__& display, long chapter)
{
    static bool drawing = false;
    const OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* overlay = display.c_linked_OVERLAY_TEXT_MAIN_object.get();
    if (drawing || display.overlay_Text_Blocked || display.overlay_Text_Off || !overlay || chapter < 0
        || chapter >= overlay->count() || !display.c_ns_Window_MD)
        return 0;
    drawing = true;
    if (KQOverlayTextView* view = overlayView(display)) {
        const double alpha =
            Quillmatch_Preferences::integer_forPane_withKey(CFSTR("Overlay text"), CFSTR("Text_overlay_opacity")) / 100.0;
        const OVERLAY__TEXT_and_DRAWING_Item_class__& item = overlay->items[static_cast<std::size_t>(chapter)];
        view->show(item.overlay_text.get(), angleRows(display.q_Movie_MD), display.overlay_Scale, alpha);
    }
    drawing = false;
    return 0;
}

void OVERLAY_TEXT__Clear_all_checks_so_overlay_will_redraw(Movie_Display_Class__& display)
{
    display.overlay_Last_Time_1 = kForcedRedrawTime;
    display.overlay_Last_Time_2 = kForcedRedrawTime;
    if (OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* overlay = display.c_linked_OVERLAY_TEXT_MAIN_object.get()) {
        overlay->last_drawn_a = -1;
        overlay->last_drawn_b = -1;
    }
}

void OVERLAY_TEXT__Clear_all_checks_so_overlay_will_redraw()
{
    for (NSWindow* window : NSWindow::windows()) {
        Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_());
        if (display && display->q_Movie_MD && !display->overlay_Text_Off)
            OVERLAY_TEXT__Clear_all_checks_so_overlay_will_redraw(*display);
    }
}

SInt32 OVERLAY_TEXT__Draw_on_Movie(Movie_Display_Class__& display)
{
    if (display.overlay_Text_Off || display.overlay_Draw_State == -1 || !display.q_Movie_MD)
        return 0;
    OVERLAY_TEXT_and_DRAWING__Draw_on_Movie__INITIALISE_if_necessary_701(display);
    OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* overlay = display.c_linked_OVERLAY_TEXT_MAIN_object.get();
    if (!overlay) {
        display.overlay_Draw_State = -1;
        return 0;
    }
    const double seconds = GetMovieTime_Seconds(display.q_Movie_MD);
    const double probe = seconds + kTimeNudge;
    if (probe == display.overlay_Last_Time_1)
        return 0;
    display.overlay_Last_Time_1 = probe;
    const long chapter = OVERLAY__TEXT_and_DRAWING__Get_movie_Segment_from_current_Movie_Time__702(
        seconds, GetMovieDuration_Seconds(display.q_Movie_MD), overlay);
    if (chapter >= 0 && chapter < overlay->count() && chapter != overlay->last_drawn_a) {
        overlay->last_drawn_a = chapter;
        OVERLAY_TEXT__Draw_TEXT_Item_on_Movie(display, chapter);
    }
    return 0;
}

SInt32 OVERLAY_TEXT__Draw_on_ALL_Movies()
{
    if (g_OVERLAY_TEXT_block_access)
        return 0;
    for (NSWindow* window : NSWindow::windows()) {
        Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_());
        if (display && display->q_Movie_MD && !display->terminating)
            OVERLAY_TEXT__Draw_on_Movie(*display);
    }
    return 0;
}
