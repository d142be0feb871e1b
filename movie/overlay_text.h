// The overlay text of a movie made from instances: its overlay-text track read into chapters, the
// text of a chapter parsed into blocks (row name and instance number, labels, notes), and the one
// layout that stands those blocks one under the other over a picture, shrinking the text until it
// fits. Rects are integer, y growing downwards, in the coordinates of what is drawn into.
// Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/base.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"

#include <string>
#include <vector>

class NSGraphicsContext;
struct CGContext;

// One chapter of an overlay-text track.
struct OVERLAY__TEXT_and_DRAWING_Item_class__ {
    double start_secs = 0;
    double end_secs = 0;
    CFRef<CFStringRef> overlay_text;   // the sample's "OVERLAY_TEXT" element; null when absent
    CFRef<CFStringRef> drawing_data;   // the sample's "DRAWING_DATA" element; null when absent
    std::string source_instance_id;    // the first "SI" element, at most 255 bytes
};

// Every chapter of one movie. last_drawn_a holds the chapter under the play-head when it was last
// looked for, last_drawn_b the chapter shown (-9 none yet, -1 after a forced redraw).
struct OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__ {
    long last_drawn_a = -9;
    long last_drawn_b = -9;
    std::vector<OVERLAY__TEXT_and_DRAWING_Item_class__> items;
    long count() const { return static_cast<long>(items.size()); }
};

// One block to draw: up to three lines, and where the layout put each of them.
struct OVERLAY_TEXT__item__to_draw_on_window {
    CFRef<CFMutableStringRef> code_text;     // row name " #" number ": ", or a single blank
    CFRef<CFMutableStringRef> labels_text;   // labels joined by ", "; null without a LABELS element
    CFRef<CFStringRef> notes_text;           // the FREE_TEXT element; null without one
    Rect code_rect{};
    Rect labels_rect{};
    Rect notes_rect{};
    long rows_down = 0;   // angle rows of the movie; read from the first block only
};

// The chapters of the overlay-text track (layer 12293) of the movie: each starts where the one
// before ended (the first one unit before the track's offset, not below 0). The "DRAWING_DATA"
// elements are left out with withoutDrawings. Null when the movie has no such track or it is empty.
OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* OVERLAY_TEXT__Read_Overlay_Track(Movie movie, bool withoutDrawings);

// A new collection (owned by the caller) of as many chapters, each with the start, end and text
// of its source chapter and nothing else. -1 (and *copy null) for a null collection, else 0.
SInt32 OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__DUPLICATE_it__908(const OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* overlay,
                                                                  OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__** copy);

// The index of the first chapter whose start <= time + 1e-10 <= end; the last chapter when none
// does and the time is at or beyond the larger of 0 and the duration; else -1 (also for a
// negative time or a null collection).
long OVERLAY__TEXT_and_DRAWING__Get_movie_Segment_from_current_Movie_Time__702(
    double seconds, double durationSeconds, const OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* overlay);

// One block per piece of the text cut after each "</ITEM>" (text behind the last is dropped).
// Returns 0.
SInt32 OVERLAY_TEXT__Create_Array_of_temp_Items_to_Draw_from_XML_cfStr__908(
    CFStringRef text, std::vector<OVERLAY_TEXT__item__to_draw_on_window>& items);

// What the layout draws with: a text primitive and the boxes behind lines.
class OverlayTextPen {
public:
    virtual ~OverlayTextPen() = default;
    // Measures (measureOnly) or draws the text wrapped within the rect's width (y up, the rect's
    // top edge is the text's top); the rect becomes the text's own size with the same top edge.
    virtual void text(CFStringRef text, NSRect& rect, CGFloat size, RGBColor colour, CGFloat alpha,
                      bool measureOnly) = 0;
    // Fills a rectangle (y down) with the colour at the opacity.
    virtual void box(const Rect& rect, RGBColor colour, CGFloat alpha) = 0;
};

// Lays out the blocks within the drawing rect and draws them with the pen; the port rect's height
// flips between the rects and the pen's coordinates. The text size starts at a twentieth of the
// rect's height (divided by the first block's rows_down from 2 on), scaled by the "Overlay text"
// preference "Font_size" / 14, and drops a point at a time until the text fits; once a size below 7
// still does not fit, the next smaller is drawn without measuring. At most 600 block layouts over
// all passes. "Text_position_vertical" (percent) places the whole text from the top (0) to the
// bottom (100) of the free space. The size drawn at; 0 without blocks.
SInt32 OVERLAY_TEXT__Lay_out_and_Draw(std::vector<OVERLAY_TEXT__item__to_draw_on_window>& items, long count,
                                      const Rect& drawRect, const Rect& portRect, OverlayTextPen& pen);
// Draws the chapter's overlay text over a picture of the size, whose bottom left is the context's
// origin, at the "Overlay text" preference "Text_overlay_opacity", laid out for the movie's rows of
// angles within the top 1/scale of the picture (scale 0 or 1: the whole picture). Nothing for a
// null or empty text.
void OVERLAY_TEXT__Draw_Text_over_Picture(CFStringRef text, Movie movie, NSSize picture, double scale,
                                          NSGraphicsContext* graphics);
// The same into a graphics context (the text) and a context of the same image (the boxes). 0.
SInt32 OVERLAY_TEXT__Draw_temp_Items_class_in_Context__908(std::vector<OVERLAY_TEXT__item__to_draw_on_window>* items,
                                                            CGContext* context, const Rect& drawRect,
                                                            const Rect& portRect, long count,
                                                            NSGraphicsContext* graphics);
