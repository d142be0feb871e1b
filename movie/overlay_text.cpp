#include "movie/overlay_text.h"

#include "core/text/words_lines.h"
#include "core/xml_elements.h"
#include "movie/instance_text_tracks.h"
#include "movie/text_track_layers.h"
#include "movie/text_track_reading.h"
#include "movie/user_data_text.h"
#include "platform/appkit/color.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/graphics.h"
#include "platform/media/text_media.h"
#include "model/timeline/label_paths.h"
#include "ui/preferences/preference_store.h"
#include "ui/controls/ribbon_buttons.h"

#include <algorithm>
#include <cmath>

namespace {

const CFStringRef kPane = CFSTR("Overlay text");
constexpr double kChapterTolerance = 1e-10;
constexpr long kLayoutLimit = 600;
constexpr SInt16 kOpenBottom = 32000;
constexpr SInt32 kSmallestMeasuredSize = 7;
constexpr std::size_t kIdentifierLimit = 255;

CFRef<CFStringRef> element(CFStringRef tag, CFStringRef xml)
{
    return CFRef<CFStringRef>::adopt(XML__Get_data(tag, xml));
}

// An element of more than one character; null otherwise.
CFRef<CFStringRef> presentElement(CFStringRef tag, CFStringRef xml)
{
    CFRef<CFStringRef> text = element(tag, xml);
    if (text && CFStringGetLength(text.get()) <= 1)
        return {};
    return text;
}

CFRef<CFMutableStringRef> mutableCopy(CFStringRef text)
{
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
}

// The pieces of text cut after every occurrence of word.
std::vector<CFRef<CFStringRef>> piecesEndingWith(CFStringRef text, CFStringRef word)
{
    CFMutableArrayRef lines = nullptr;
    CFString__Break_CFString_into_an_Array_of_lines_with_WORD(text, lines, word);
    std::vector<CFRef<CFStringRef>> pieces;
    for (CFIndex i = 0, n = lines ? CFArrayGetCount(lines) : 0; i < n; ++i)
        pieces.push_back(CFRef<CFStringRef>::retain(static_cast<CFStringRef>(CFArrayGetValueAtIndex(lines, i))));
    CFRelease_Array_and_contents(lines);
    return pieces;
}

CFRef<CFMutableStringRef> codeText(CFStringRef item)
{
    CFRef<CFMutableStringRef> code = mutableCopy(CFSTR(""));
    const CFRef<CFStringRef> row = element(CFSTR("row_Name"), item);
    const bool named = row && CFStringGetLength(row.get()) > 0;
    if (named)
        CFStringAppend(code.get(), row.get());
    const CFRef<CFStringRef> number = element(CFSTR("inst"), item);
    if (named && number && CFStringGetIntValue(number.get()) > 0) {
        CFStringAppend(code.get(), CFSTR(" #"));
        CFStringAppend(code.get(), number.get());
        CFStringAppend(code.get(), CFSTR(": "));
    }
    if (CFStringGetLength(code.get()) == 0)
        CFStringAppend(code.get(), CFSTR(" "));
    return code;
}

CFRef<CFMutableStringRef> labelsText(CFStringRef labels)
{
    CFRef<CFMutableStringRef> joined = mutableCopy(CFSTR(""));
    const std::vector<CFRef<CFStringRef>> pieces = piecesEndingWith(labels, CFSTR("</la>"));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (const CFRef<CFStringRef> label = element(CFSTR("la"), pieces[i].get()))
            CFStringAppend(joined.get(), label.get());
        if (i + 1 < pieces.size())
            CFStringAppend(joined.get(), CFSTR(", "));
    }
    return joined;
}

bool isSingleBlank(CFStringRef text)
{
    return CFStringGetLength(text) == 1 && CFStringGetCharacterAtIndex(text, 0) == ' ';
}

NSRect toFlipped(const Rect& r, double height)
{
    return NSMakeRect(r.left, height - r.bottom, r.right - r.left, r.bottom - r.top);
}

Rect fromFlipped(NSRect r, double height)
{
    const auto whole = [](double v) { return static_cast<SInt16>(std::clamp(std::lround(v), -32000L, 32000L)); };
    return Rect{whole(height - (r.origin.y + r.size.height)), whole(r.origin.x), whole(height - r.origin.y),
                whole(r.origin.x + r.size.width)};
}

void moveDown(Rect& r, SInt32 dy)
{
    r.top = static_cast<SInt16>(r.top + dy);
    r.bottom = static_cast<SInt16>(r.bottom + dy);
}

Rect boundingRect(const Rect& a, const Rect& b)
{
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

struct LineStyle {
    bool enabled;
    RGBColor colour;
};

struct OverlayPreferences {
    LineStyle code, labels, notes;
    bool boxes;
    RGBColor boxColour;
    double boxOpacity;
    long fontSize;
    long vertical;

    static OverlayPreferences read()
    {
        const auto on = [](CFStringRef key) { return Quillmatch_Preferences::bool_forPane_withKey(kPane, key) != 0; };
        const auto colour = [](CFStringRef key) { return Quillmatch_Preferences::RGBColor_forPane_withKey(kPane, key); };
        return {{on(CFSTR("Code_color_enabled")), colour(CFSTR("Code_color"))},
                {on(CFSTR("Label_color_enabled")), colour(CFSTR("Label_color"))},
                {on(CFSTR("Instance_notes_color_enabled")), colour(CFSTR("Instance_notes_color"))},
                on(CFSTR("Background_color_enabled")),
                colour(CFSTR("Background_color")),
                Quillmatch_Preferences::integer_forPane_withKey(kPane, CFSTR("Background_opacity")) / 100.0,
                Quillmatch_Preferences::integer_forPane_withKey(kPane, CFSTR("Font_size")),
                Quillmatch_Preferences::integer_forPane_withKey(kPane, CFSTR("Text_position_vertical"))};
    }
};

// The passes of the layout over one set of blocks.
class OverlayLayout {
public:
    OverlayLayout(std::vector<OVERLAY_TEXT__item__to_draw_on_window>& items, long count, const Rect& drawRect,
                  const Rect& portRect, OverlayTextPen& pen)
        : items_(items), count_(std::min<long>(count, static_cast<long>(items.size()))), area_(drawRect),
          flipHeight_(portRect.bottom - portRect.top), pen_(pen), prefs_(OverlayPreferences::read())
    {
        const SInt16 margin = static_cast<SInt16>((area_.right - area_.left) / 30);
        area_.left = static_cast<SInt16>(area_.left + margin);
        area_.right = static_cast<SInt16>(area_.right - margin);
    }

    SInt32 run()
    {
        if (count_ <= 0)
            return 0;
        SInt32 size = startingSize();
        long h = 0;
        for (;;) {
            const Pass measured = pass(size, 0, false, h);
            const long v = measured.stoppedAtLimit ? h + measured.last + 1 : h + measured.last;
            if (v > kLayoutLimit - 1 || measured.lastBottom <= area_.bottom) {
                h = v;
                break;
            }
            h = v + 1;
            const bool last = size < kSmallestMeasuredSize;
            --size;
            if (last)
                break;
        }
        const SInt32 dy = static_cast<SInt32>((area_.bottom - union_.bottom) * prefs_.vertical / 100);
        pass(size, dy, true, h);
        return size;
    }

private:
    struct Pass {
        long last = 0;
        bool stoppedAtLimit = false;
        SInt32 lastBottom = kOpenBottom;
    };

    SInt32 startingSize() const
    {
        double height = area_.bottom - area_.top;
        if (items_.front().rows_down >= 2)
            height /= static_cast<double>(items_.front().rows_down);
        double size = height / 20;
        if (prefs_.fontSize != 0)
            size = size * static_cast<double>(prefs_.fontSize) / 14;
        return static_cast<SInt32>(size);
    }

    Pass pass(SInt32 size, SInt32 dy, bool drawing, long h)
    {
        Pass result;
        union_ = Rect{};
        SInt32 y = area_.top;
        for (long i = 0;; ++i) {
            OVERLAY_TEXT__item__to_draw_on_window& item = items_[static_cast<std::size_t>(i)];
            SInt32 bottom = kOpenBottom;
            if (prefs_.code.enabled && item.code_text)
                bottom = y = line(item.code_text.get(), item.code_rect, prefs_.code.colour,
                                  !isSingleBlank(item.code_text.get()), y, size, dy, drawing);
            if (prefs_.labels.enabled && item.labels_text && CFStringGetLength(item.labels_text.get()) > 0) {
                const CFRef<CFMutableStringRef> shown = mutableCopy(item.labels_text.get());
                TAGS__Remove_Tags_from_Label(shown.get());
                bottom = y = line(shown.get(), item.labels_rect, prefs_.labels.colour, true, y, size, dy, drawing);
            }
            if (prefs_.notes.enabled && item.notes_text && CFStringGetLength(item.notes_text.get()) > 0)
                bottom = y = line(item.notes_text.get(), item.notes_rect, prefs_.notes.colour, true, y, size, dy, drawing);
            result.last = i;
            result.lastBottom = bottom;
            if (i + 1 >= count_)
                break;
            if (h + i + 1 >= kLayoutLimit) {
                result.stoppedAtLimit = true;
                break;
            }
        }
        return result;
    }

    // One line of a block: measured (or drawn with its box and shadow) from y down; answers the
    // line's bottom.
    SInt32 line(CFStringRef text, Rect& laidOut, RGBColor colour, bool boxed, SInt32 y, SInt32 size, SInt32 dy,
                bool drawing)
    {
        Rect work{static_cast<SInt16>(y), area_.left, kOpenBottom, area_.right};
        if (drawing && prefs_.boxes && boxed) {
            Rect box = laidOut;
            moveDown(box, dy);
            box.left = static_cast<SInt16>(box.left - size / 3);
            box.right = static_cast<SInt16>(box.right + size / 3);
            pen_.box(box, prefs_.boxColour, prefs_.boxOpacity);
        }
        moveDown(work, dy);
        NSRect rect = toFlipped(work, flipHeight_);
        rect.size.width += 3;
        if (drawing) {
            const NSRect place = rect;
            pen_.text(text, rect, size, colour, 1, false);
            NSRect shadow = NSMakeRect(place.origin.x + size / 30.0, place.origin.y - 2 * size / 30.0,
                                       place.size.width, place.size.height);
            pen_.text(text, shadow, size, RGBColor{0, 0, 0}, 0.8, false);
            NSRect top = place;
            pen_.text(text, top, size, colour, 1, false);
        } else {
            pen_.text(text, rect, size, colour, 1, true);
        }
        work = fromFlipped(rect, flipHeight_);
        moveDown(work, -dy);
        union_ = union_.right > union_.left ? boundingRect(union_, work) : work;
        laidOut = work;
        return work.bottom;
    }

    std::vector<OVERLAY_TEXT__item__to_draw_on_window>& items_;
    long count_;
    Rect area_;
    double flipHeight_;
    OverlayTextPen& pen_;
    OverlayPreferences prefs_;
    Rect union_{};
};

CGFloat component(unsigned short level)
{
    return level / 65535.0;
}

// Text in the interface font, boxes blended into the context.
class ContextPen : public OverlayTextPen {
public:
    ContextPen(CGContext* boxes, CGContext* text, const Rect& port) : boxes_(boxes), text_(text), port_(port) {}

    void text(CFStringRef string, NSRect& rect, CGFloat size, RGBColor colour, CGFloat alpha, bool measureOnly) override
    {
        NSFont* font = NSFont::userFontOfSize(size);
        NSColor* ink = NSColor::colorWithDeviceRed_green_blue_alpha(component(colour.red), component(colour.green),
                                                                     component(colour.blue), alpha);
        const void* keys[] = {NSFontAttributeName, NSForegroundColorAttributeName};
        const void* values[] = {font, ink};
        const CFRef<CFDictionaryRef> attributes = CFRef<CFDictionaryRef>::adopt(
            CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        const CGSize measured = CGAttributedTextMeasure(string, attributes.get(), rect.size.width);
        const NSRect own = NSMakeRect(rect.origin.x, rect.origin.y + rect.size.height - measured.height,
                                      measured.width, measured.height);
        if (!measureOnly)
            CGContextDrawAttributedTextInRect(text_, string, attributes.get(), own);
        rect = own;
    }

    void box(const Rect& rect, RGBColor colour, CGFloat alpha) override
    {
        CG_Draw_Filled_Blended_QD_Rect_908(rect, colour, alpha, boxes_, port_);
    }

private:
    CGContext* boxes_;
    CGContext* text_;
    Rect port_;
};

}  // namespace

SInt32 OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__DUPLICATE_it__908(const OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* overlay,
                                                                  OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__** copy)
{
    *copy = nullptr;
    if (!overlay)
        return -1;
    auto* duplicate = new OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__;
    duplicate->items.resize(overlay->items.size());
    for (std::size_t index = 0; index < overlay->items.size(); ++index) {
        const auto& source = overlay->items[index];
        auto& item = duplicate->items[index];
        item.start_secs = source.start_secs;
        item.end_secs = source.end_secs;
        if (source.overlay_text)
            item.overlay_text = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, source.overlay_text.get()));
    }
    *copy = duplicate;
    return 0;
}

OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* OVERLAY_TEXT__Read_Overlay_Track(Movie movie, bool withoutDrawings)
{
    const Track track = Find_TEXT_Track_with_LAYER(movie, kTextLayerSourceInstances);
    if (!track)
        return nullptr;
    const auto samples = static_cast<long>(MOVIE_TRACK___Count_Interesting_Times_in_Track(track));
    const TimeValue duration = GetTrackDuration(track);
    const TimeScale scale = GetMovieTimeScale(movie);
    if (samples <= 0 || duration <= 0 || scale <= 0 || GetTrackMediaType(track) != TextMediaType)
        return nullptr;
    auto* overlay = new OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__;
    TimeValue t = GetTrackOffset(track);
    for (long i = 0; i < samples; ++i) {
        TimeValue next = -1;
        GetTrackNextInterestingTime(track, nextTimeMediaSample | nextTimeEdgeOK, t + 1, fixed1, &next, nullptr);
        const bool found = next >= 0;
        if (!found)
            next = duration;
        OVERLAY__TEXT_and_DRAWING_Item_class__ item;
        item.start_secs = std::max<TimeValue>(0, t - 1) / static_cast<double>(scale);
        item.end_secs = next / static_cast<double>(scale);
        CFStringRef text = nullptr;
        if (TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(track, t, &text, nullptr) == 0 && text) {
            const CFRef<CFStringRef> sample = CFRef<CFStringRef>::adopt(text);
            item.overlay_text = presentElement(CFSTR("OVERLAY_TEXT"), sample.get());
            if (!withoutDrawings)
                item.drawing_data = presentElement(CFSTR("DRAWING_DATA"), sample.get());
            item.source_instance_id = CFStringToUTF8(element(CFSTR("SI"), sample.get()).get());
            if (item.source_instance_id.size() > kIdentifierLimit)
                item.source_instance_id.resize(kIdentifierLimit);
        }
        overlay->items.push_back(std::move(item));
        if (t > duration || !found)
            break;
        t = next + 1;
    }
    return overlay;
}

long OVERLAY__TEXT_and_DRAWING__Get_movie_Segment_from_current_Movie_Time__702(
    double seconds, double durationSeconds, const OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__* overlay)
{
    if (!overlay || seconds < 0)
        return -1;
    const double probe = seconds + kChapterTolerance;
    for (long i = 0; i < overlay->count(); ++i) {
        const OVERLAY__TEXT_and_DRAWING_Item_class__& item = overlay->items[static_cast<std::size_t>(i)];
        if (item.start_secs <= probe && probe <= item.end_secs)
            return i;
    }
    if (overlay->count() > 0 && seconds >= std::max(0.0, durationSeconds))
        return overlay->count() - 1;
    return -1;
}

SInt32 OVERLAY_TEXT__Create_Array_of_temp_Items_to_Draw_from_XML_cfStr__908(
    CFStringRef text, std::vector<OVERLAY_TEXT__item__to_draw_on_window>& items)
{
    items.clear();
    for (const CFRef<CFStringRef>& piece : piecesEndingWith(text, CFSTR("</ITEM>"))) {
        OVERLAY_TEXT__item__to_draw_on_window& block = items.emplace_back();
        if (!element(CFSTR("ITEM"), piece.get()))
            continue;
        block.code_text = codeText(piece.get());
        if (const CFRef<CFStringRef> labels = element(CFSTR("LABELS"), piece.get()))
            block.labels_text = labelsText(labels.get());
        block.notes_text = element(CFSTR("FREE_TEXT"), piece.get());
    }
    return 0;
}

SInt32 OVERLAY_TEXT__Lay_out_and_Draw(std::vector<OVERLAY_TEXT__item__to_draw_on_window>& items, long count,
                                      const Rect& drawRect, const Rect& portRect, OverlayTextPen& pen)
{
    if (items.empty())
        return 0;
    return OverlayLayout(items, count, drawRect, portRect, pen).run();
}

SInt32 OVERLAY_TEXT__Draw_temp_Items_class_in_Context__908(std::vector<OVERLAY_TEXT__item__to_draw_on_window>* items,
                                                            CGContext* context, const Rect& drawRect,
                                                            const Rect& portRect, long count,
                                                            NSGraphicsContext* graphics)
{
    if (!items || !graphics)
        return 0;
    ContextPen pen(context, graphics->CGContext(), portRect);
    OVERLAY_TEXT__Lay_out_and_Draw(*items, count, drawRect, portRect, pen);
    return 0;
}

void OVERLAY_TEXT__Draw_Text_over_Picture(CFStringRef text, Movie movie, NSSize picture, double scale,
                                          NSGraphicsContext* graphics)
{
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    if (!text || !context)
        return;
    std::vector<OVERLAY_TEXT__item__to_draw_on_window> items;
    OVERLAY_TEXT__Create_Array_of_temp_Items_to_Draw_from_XML_cfStr__908(text, items);
    if (items.empty())
        return;
    SInt32 across = 0;
    SInt32 down = 0;
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(movie, &across, &down);
    items.front().rows_down = down;
    const Rect port{0, 0, static_cast<SInt16>(picture.height), static_cast<SInt16>(picture.width)};
    Rect area = port;
    if (scale != 0 && scale != 1)
        area.bottom = static_cast<SInt16>(area.top + static_cast<long>((port.bottom - port.top) / scale));
    const double opacity =
        Quillmatch_Preferences::integer_forPane_withKey(CFSTR("Overlay text"), CFSTR("Text_overlay_opacity")) / 100.0;
    CGContextSaveGState(context);
    CGContextSetAlpha(context, opacity);
    OVERLAY_TEXT__Draw_temp_Items_class_in_Context__908(&items, context, area, port, static_cast<long>(items.size()),
                                                        graphics);
    CGContextRestoreGState(context);
}
