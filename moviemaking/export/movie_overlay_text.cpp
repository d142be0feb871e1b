#include "movie_overlay_text.h"

#include "movie/movie_box.h"
#include "movie/movie_display_state.h"
#include "movie/movie_resize.h"
#include "movie/overlay_text.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "platform/media/qtmovie.h"

#include <vector>

OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* NSWindow_KQExport::createOverlayText(NSWindow* window)
{
    const Movie_Display_State* state = window ? Movie_Display_State_of_Window(window->windowRef_()) : nullptr;
    if (!state || state->overlay_Text_Off)
        return nullptr;
    if (!state->c_linked_OVERLAY_TEXT_MAIN_object)
        return state->q_Movie_MD ? OVERLAY_TEXT__Read_Overlay_Track(state->q_Movie_MD, true) : nullptr;
    OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* copy = nullptr;
    OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__DUPLICATE_it__908(state->c_linked_OVERLAY_TEXT_MAIN_object.get(), &copy);
    return copy;
}

KQMovieOverlayText::KQMovieOverlayText(QTMovie* movie, NSWindow* window, NSSize videoSize)
{
    Movie model = movie ? movie->quickTimeMovie() : nullptr;
    if (!model || !window)
        return;
    const TimeScale scale = GetMovieTimeScale(model);
    movieDuration_ = scale > 0 ? static_cast<double>(GetMovieDuration(model)) / scale : 0;
    SInt32 width = 0;
    SInt32 height = 0;
    MOVIE_RESIZE__Get_Largest_Source_Media_Width_and_Height(model, &width, &height);
    if (width == 0 || height == 0)
        return;
    Rect box{};
    GetMovieBox_(model, &box);
    const double sx = static_cast<double>(box.right - box.left) / width;
    const double sy = static_cast<double>(box.bottom - box.top) / height;
    if (sx == 0 || sy == 0)
        return;
    scaleFactorForImageSize_ = videoSize.height / height;
    scaleFactorForText_ = sx / sy;
    displayRect_ = {0, 0, static_cast<SInt16>(height), static_cast<SInt16>(width * sx)};
    overlayText_.reset(NSWindow_KQExport::createOverlayText(window));
    valid_ = overlayText_ != nullptr;
}

KQMovieOverlayText::~KQMovieOverlayText() = default;

void KQMovieOverlayText::addTextToContext(CGContext* context, QTTime time, float scale)
{
    double seconds = 0;
    if (!context || !overlayText_ || !QTGetTimeInterval(time, &seconds))
        return;
    const long chapter =
        OVERLAY__TEXT_and_DRAWING__Get_movie_Segment_from_current_Movie_Time__702(seconds, movieDuration_, overlayText_.get());
    if (chapter < 0 || chapter >= overlayText_->count())
        return;
    CFStringRef text = overlayText_->items[static_cast<std::size_t>(chapter)].overlay_text.get();
    CGContextSaveGState(context);
    std::vector<OVERLAY_TEXT__item__to_draw_on_window> items;
    if (text)
        OVERLAY_TEXT__Create_Array_of_temp_Items_to_Draw_from_XML_cfStr__908(text, items);
    if (!items.empty()) {
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext* graphics = NSGraphicsContext::graphicsContextWithCGContext_flipped(context, false);
        NSGraphicsContext::setCurrentContext(graphics);
        const double s = (scale == 0 ? 1.0 : scale) * scaleFactorForImageSize_;
        CGContextScaleCTM(context, s / scaleFactorForText_, s);
        OVERLAY_TEXT__Draw_temp_Items_class_in_Context__908(&items, context, displayRect_, displayRect_,
                                                            static_cast<long>(items.size()), graphics);
        graphics->flushGraphics();
        NSGraphicsContext::restoreGraphicsState();
    }
    CGContextRestoreGState(context);
}
