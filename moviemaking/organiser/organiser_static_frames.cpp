// The organiser's part in text movies: still frames of a row's clips added to a text movie on disk,
// and the movie files its clips use most.
#include "organiser_model.h"

#include "core/console.h"
#include "core/files/file_existence.h"
#include "core/text/translation.h"
#include "moviemaking/making/text_movie.h"
#include "movie/media_info.h"
#include "movie/track_geometry.h"
#include "movie/track_offsets.h"
#include "platform/media/movie_editing.h"
#include "platform/media/reference_movie.h"
#include "platform/media/still_frame.h"
#include "platform/media/still_movie.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"
#include "ui/dialogs/ns_progress_window.h"

#include <algorithm>
#include <string>
#include <vector>

using platform::media::FrameColour;
using platform::media::FrameText;
using platform::media::StillFrame;

namespace {

constexpr SInt32 kStaticFrameSamples = 8;
constexpr FrameColour kFrameBlue{0, 0, 255};
constexpr FrameColour kYellow{255, 255, 0};
constexpr FrameColour kWhite{255, 255, 255};
constexpr FrameColour kBlack{0, 0, 0};
constexpr FrameColour kRowNameColour{156, 156, 254};   // (40000, 40000, 65000)
constexpr FrameColour kDarken{0, 0, 0, 77};            // black at 30 %

void console(const std::string& line)
{
    Show_cStr(line.c_str(), 1);
}

std::string rowName(const ROW_movie_organiser& row)
{
    return std::string(reinterpret_cast<const char*>(row.c_row_name_pStr + 1), row.c_row_name_pStr[0]);
}

Rect rectOf(double top, double left, double bottom, double right)
{
    return {static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(bottom), static_cast<SInt16>(right)};
}

// The movie's picture at the clip's start (0 when negative, at most the movie's end) over the area.
void drawStill(Movie source, StillFrame& image, const Rect& area, const INSTANCE_class_Movie_Organiser& clip)
{
    const TimeScale scale = std::max<TimeScale>(1, GetMovieTimeScale(source));
    const auto at = static_cast<TimeValue>(std::clamp(clip.c_start_time, 0.0, double(GetMovieDuration(source)) / scale) * scale);
    image.draw(platform::media::MoviePictureAtTime(source, at, area.right - area.left, area.bottom - area.top), area);
}

// A text with a black shadow one pixel down and right; the box's top is the first line's top.
void shadowedText(StillFrame& image, const std::string& text, double left, double top, const FrameText& style,
                  FrameColour colour)
{
    const double width = image.width() - left;
    image.drawText(text, rectOf(top + 1, left + 1, image.height(), left + 1 + width), style, kBlack);
    image.drawText(text, rectOf(top, left, image.height(), left + width), style, colour);
}

double lineWidth(const std::string& text, double size)
{
    const CFRef<CFStringRef> string = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    return platform::media::ShippedFontLineWidth(string ? string.get()->characters() : std::u16string(), size);
}

// The row's name across the cascade: as large as fits 0.8 of the width and 0.9 of the height
// (12 at least), centred.
void drawRowName(StillFrame& image, const std::string& name, double stretch)
{
    const double w = image.width(), h = image.height();
    FrameText style;
    double size = 120;
    for (int step = 0; step < 1000 && size > 1 && lineWidth(name, size) * stretch > 0.8 * w; ++step)
        size -= 1;
    style.pixelSize = size;
    while (size > 1 && platform::media::ShippedFontTextHeight("Ag", style, w) / stretch > 0.9 * h)
        style.pixelSize = --size;
    size = std::max(size, 12.0);
    style.pixelSize = size / stretch;
    style.stretch = stretch;
    const double lineHeight = platform::media::ShippedFontTextHeight("Ag", style, w);
    const double left = (w - lineWidth(name, size / stretch) * stretch) / 2;
    shadowedText(image, name, left, (h - lineHeight) / 2, style, kRowNameColour);
}

// The clip's still with the row's name and clip number, then its visible labels one a line in
// yellow, in further columns when they reach the bottom.
void drawClipText(StillFrame& image, const std::string& heading, const INSTANCE_class_Movie_Organiser& clip, double stretch)
{
    constexpr double kHeadingLeft = 66, kLabelLeft = 81, kTop = 85, kBottomMargin = 100;
    FrameText style;
    style.pixelSize = image.height() / 15.0 / (clip.Nu_Visible_xLabels() > 8 ? 2 : 1);
    style.stretch = stretch;
    const double line = platform::media::ShippedFontTextHeight("Ag", style, image.width());
    shadowedText(image, heading, kHeadingLeft, kTop - line, style, kWhite);
    double left = kLabelLeft, top = kTop, rightmost = kLabelLeft;
    for (const auto& label : clip.Xlabels_index_MvOg) {
        if (!label || !label->visible || !label->c_label_cfMut || CFStringGetLength(label->c_label_cfMut.get()) == 0)
            continue;
        const std::string text = CFStringToUTF8(label->c_label_cfMut.get());
        shadowedText(image, text, left, top, style, kYellow);
        rightmost = std::max(rightmost, left + lineWidth(text, style.pixelSize) * stretch);
        top += line;
        if (top + line > image.height() - kBottomMargin) {
            top = kTop;
            left = rightmost + lineWidth("00", style.pixelSize) * stretch;
        }
    }
}

}  // namespace

SInt32 Movie_Organiser_Class__::Get_FSSpec_for_instance(SInt32 row, SInt32 clip, FSSpec* out) const
{
    if (row < 1) {
        console("row < 1 Get_FSSpec_for_row");
        return -1;
    }
    if (row > Nu_Rows()) {
        console("row >> Get_FSSpec_for_instance");
        return -1;
    }
    const ROW_movie_organiser* r = Get_Row(row);
    if (!r) {
        console("no row - Get_FSSpec_for_instance...");
        return -1;
    }
    const INSTANCE_class_Movie_Organiser* instance = r->Get_Instance(clip);
    if (!instance || !out) {
        console("No instance_mov_org_cl Get_FSSpec_for_instance");
        return -1;
    }
    *out = instance->c_movie_FSSpec;
    return 0;
}

SInt32 Movie_Organiser_Class__::Get_FSSpec_for_row(SInt32 row, FSSpec* out) const
{
    console("is Get_FSSpec_for_row - for - MO used - 19/10/7");
    if (row < 1 || row > Nu_Rows() || !Get_Row(row) || !out) {
        console("row < 1 Get_FSSpec_for_row");
        return -1;
    }
    *out = Get_Row(row)->c_source_movie_FSSpec;
    return 0;
}

namespace {

// The existing file most of the clips use, the first on ties: its index into clips, or -1.
SInt32 mostCommonExisting(const std::vector<const INSTANCE_class_Movie_Organiser*>& clips)
{
    std::vector<bool> exists;
    for (const INSTANCE_class_Movie_Organiser* clip : clips)
        exists.push_back(Does_File_Exist(&clip->c_movie_FSSpec) != 0);
    SInt32 best = -1, bestCount = 0;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (!exists[i])
            continue;
        SInt32 count = 0;
        for (std::size_t j = 0; j < clips.size(); ++j)
            count += exists[j] && Are_FSSpec_Same(&clips[i]->c_movie_FSSpec, &clips[j]->c_movie_FSSpec);
        if (count > bestCount) {
            best = static_cast<SInt32>(i);
            bestCount = count;
        }
    }
    return best;
}

}  // namespace

SInt32 Movie_Organiser_Class__::Get_Most_Common_Existing_Movie_FSSpec_in_row(FSSpec* out, SInt32 row, SInt32* position) const
{
    *out = FSSpec{};
    *position = 0;
    std::vector<const INSTANCE_class_Movie_Organiser*> clips;
    if (const ROW_movie_organiser* r = Get_Row(row))
        for (const auto& clip : r->c_Instances_index)
            clips.push_back(clip.get());
    const SInt32 best = mostCommonExisting(clips);
    if (best < 0) {
        console("no existing movie in row - Get_Most_Common_Existing_Movie_FSSpec_in_row");
        return 0;
    }
    *out = clips[static_cast<std::size_t>(best)]->c_movie_FSSpec;
    *position = best + 1;
    return 0;
}

SInt32 Movie_Organiser_Class__::Get_Most_Common_Existing_Movie_FSSpec_in_all_instances(FSSpec* out, SInt32* row,
                                                                                     SInt32* clip) const
{
    *out = FSSpec{};
    *row = *clip = 0;
    std::vector<const INSTANCE_class_Movie_Organiser*> clips;
    std::vector<std::pair<SInt32, SInt32>> places;
    for (SInt32 r = 1; r <= Nu_Rows(); ++r)
        for (SInt32 c = 1; c <= Get_Row(r)->Nu_Instances(); ++c) {
            clips.push_back(Get_Row(r)->Get_Instance(c));
            places.emplace_back(r, c);
        }
    const SInt32 best = mostCommonExisting(clips);
    if (best < 0)
        return 0;
    *out = clips[static_cast<std::size_t>(best)]->c_movie_FSSpec;
    std::tie(*row, *clip) = places[static_cast<std::size_t>(best)];
    return 0;
}

SInt32 Movie_Organiser_Class__::Draw_picture_of_Movie_frame_for_static_text_display(Movie source, StillFrame& image,
                                                                                    const Rect& area, SInt32 row, SInt32 clip)
{
    const ROW_movie_organiser* r = Get_Row(row);
    const INSTANCE_class_Movie_Organiser* instance = r ? r->Get_Instance(clip) : nullptr;
    if (!source || !instance)
        return -1;
    drawStill(source, image, area, *instance);
    image.frameRect(rectOf(area.top + 10, area.left + 10, area.bottom - 10, area.right - 10), kYellow);
    image.fill(kDarken, &area);
    return 0;
}

SInt32 Movie_Organiser_Class__::Draw_picture_of_ALL_Movie_frames_in_row_for_static_text_display(
    Movie source, StillFrame& image, const Rect& area, SInt32 row, NS_Progress_Window__* progress)
{
    const ROW_movie_organiser* r = Get_Row(row);
    if (!source || !r)
        return -1;
    image.fill(kBlack, &area);
    const double w = area.right - area.left, h = area.bottom - area.top;
    const SInt32 n = r->Nu_Instances();
    for (SInt32 d = n; d >= 1; --d) {
        Rect still = rectOf(area.top + 0.1 * h, area.left + 0.1 * w, area.bottom - 0.1 * h, area.right - 0.1 * w);
        if (n > 1) {
            const double stillW = 1.2 * w / n, stillH = 1.2 * h / n;
            const double left = area.left + 0.1 * w + (0.8 * w - stillW) / (n - 1) * (d - 1);
            const double top = area.top + 0.1 * h + (0.8 * h - stillH) / (n - 1) * (d - 1);
            still = rectOf(top, left, top + stillH, left + stillW);
        }
        drawStill(source, image, still, *r->Get_Instance(d));
        image.frameRect(still, kYellow);
        image.frameRect(rectOf(still.top + 1, still.left + 1, still.bottom - 1, still.right - 1), kYellow);
        if (progress) {
            progress->Set_Progress_Indicator_value(double(n - d + 1) / n);
            if (progress->controller() && progress->controller()->has_cancel_button_been_clicked())
                return 0;
        }
    }
    image.fill(kDarken, &area);
    return 0;
}

SInt32 Movie_Organiser_Class__::Add_static_movie_frames_to_text_movie_on_disk(SInt32 kind, Movie source,
                                                                              const std::string& textMovie, SInt32 row,
                                                                              SInt32 clip, NS_Progress_Window__* progress)
{
    const ROW_movie_organiser* r = Get_Row(row);
    if (!source || !r)
        return -1;
    Str255 codecName{};
    OSType vendor = 0, codec = 0;
    GetMovie_Codec_Name_Number_Type(source, codecName, &vendor, &codec, false);
    if (Does__GetMaxCompressionSize__produce_an_error_for_this_codec(codec) != noErr) {
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(
                                                      nullptr, codecName, kCFStringEncodingMacRoman)).get());
        MSG_trans(PSTR("Cannot compress with codec '**1**'."));
        return 0;
    }
    SInt32 width = 0, height = 0;
    Get_Source_Width_Height_nth_VIDEO_track(source, 1, &width, &height);
    const Track video = Get_Nth_Track_of_Type(source, VideoMediaType, 1);
    if (width <= 0 || height <= 0) {
        MSG_trans(PSTR("Could not get source image."));
        return -1;
    }
    if (!video) {
        console("No dstTrack track");
        return -1;
    }
    const TimeScale scale = std::max<TimeScale>(1, GetTrackMediaTimeScale(video));
    Movie text = nullptr;
    if (platform::media::ReadReferenceMovie(textMovie, &text) != noErr) {
        console("no media");
        return -1;
    }

    StillFrame frame(width, height);
    frame.fill(kFrameBlue);
    const Rect bounds = frame.bounds();
    const double stretch = double(width) / height > 2 ? 2.0 : 1.0;
    if (kind == 2) {
        Draw_picture_of_Movie_frame_for_static_text_display(source, frame, bounds, row, clip);
        if (const INSTANCE_class_Movie_Organiser* instance = r->Get_Instance(clip))
            drawClipText(frame, rowName(*r) + " : " + std::to_string(clip), *instance, stretch);
    } else {
        Draw_picture_of_ALL_Movie_frames_in_row_for_static_text_display(source, frame, bounds, row, progress);
        drawRowName(frame, rowName(*r), stretch);
    }
    Deinterlace_image(frame, bounds);

    const auto duration = static_cast<SInt32>(TextMovie_Sample_Duration(scale));
    const TimeValue start = GetMovieDuration(text);
    const std::string framesPath = textMovie + " frames " + std::to_string(start) + ".mov";
    Movie frames = nullptr;
    if (!platform::media::WriteStillMovie(framesPath, {{&frame, kStaticFrameSamples, duration}}, scale) ||
        NewMovieFromPath(framesPath, &frames) != noErr) {
        console("New media track problem.");
        DisposeMovie(text);
        return -1;
    }
    // The frames join the text movie's first video track of their size and compression.
    const Track framesTrack = GetMovieIndTrack(frames, 1);
    TrackMediaDescription stored;
    std::ignore = GetTrackMediaDescription(framesTrack, &stored);
    Track track = TRACK__get_First_Video_Track_with_Size_and_Codec(text, static_cast<SInt16>(width), static_cast<SInt16>(height),
                                                                   stored.codecType, stored.vendor);
    if (!track)
        track = NewMovieTrackOfType(text, VideoMediaType, width, height, 0);
    if (InsertTrackSegment(frames, framesTrack, text, track, 0, GetMovieDuration(frames), start) != noErr)
        console("InsertMediaIntoTrack");
    DisposeMovie(frames);
    if (platform::media::WriteReferenceMovie(text, textMovie) != noErr)
        console("UpdateMovieResource");
    DisposeMovie(text);
    return 0;
}
