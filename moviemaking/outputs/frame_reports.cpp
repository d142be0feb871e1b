#include "moviemaking/outputs/frame_reports.h"

#include "core/text/numbers_text.h"
#include "core/window_types.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "movie/movie_control.h"
#include "movie/movie_frame_pictures.h"
#include "moviemaking/outputs/output_text.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"
#include "platform/media/still_frame.h"
#include "ui/windows/front_windows.h"
#include "ui/translation.h"

#include <memory>
#include <string>

namespace {

constexpr SInt32 kKeyFrameWidthStep = 400;
constexpr CGFloat kKeyFrameTextAbove = 5;
constexpr SInt32 kKeepBothFields = 2;

using Image = std::unique_ptr<CGImage, void (*)(CGImageRef)>;

Image held(CGImageRef image)
{
    return Image(image, CGImageRelease);
}

std::string frameTime(double seconds)
{
    Str255 text{};
    Get_Time_pString_from_seconds(seconds, text, 0);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string frameWindowTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString(window, &title);
    const std::string text = CFStringToUTF8(title);
    if (title)
        CFRelease(title);
    return text;
}

// The frame scaled down by the divisor with its time in white along the bottom.
Image keyFramePicture(const platform::media::StillFrame& frame, SInt32 divisor, double seconds)
{
    const Image full = held(NewCGImageFromStillFrame(frame));
    const std::size_t width = CGImageGetWidth(full.get()) / divisor;
    const std::size_t height = CGImageGetHeight(full.get()) / divisor;
    CGContextRef context = CGBitmapContextCreate(width, height);
    if (!context)
        return held(nullptr);
    CGContextDrawImage(context, CGRectMake(0, 0, width, height), full.get());
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    const auto time = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(frameTime(seconds)));
    CGContextShowTextAtPoint(context, time.get(), CGTextStyle{12}, CGPointMake(0, kKeyFrameTextAbove));
    Image picture = held(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    return picture;
}

}  // namespace

bool Next_Key_Frame_Instance(Time_Line__& timeline, SInt32& row, SInt32& instance, double& middle)
{
    row = instance = 0;
    for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r) {
        SInt32 candidate = 0;
        timeline.Get_First_Valid_Instance_without_temp_search_highlight_flag_set(r, candidate, 1);
        const instance_STRUCT* record = candidate ? timeline.Get_instance_struct_Handle(r, candidate) : nullptr;
        if (!record)
            continue;
        const double at = (record->start_time + record->end_time) * 0.5;
        if (!row || at < middle) {
            row = r;
            instance = candidate;
            middle = at;
        }
    }
    if (!row)
        return false;
    timeline.Set_Temp_search_highlight_flag(row, instance, 1);
    return true;
}

SInt32 Key_Frame_Divisor(SInt32 frameWidth)
{
    return frameWidth / kKeyFrameWidthStep + 1;
}

SInt32 TXN_Copy_movie_Frame_To_Output_v2()
{
    NSWindow* host = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef window = nullptr;
    Movie movie = nullptr;
    if (!QTMOVIE__Get_Front_Movie_Window_and_Movie(host, qtMovie, window, movie) || !movie)
        return 0;
    const WindowRef output = Get_OUTPUT_WPtr_v2();
    if (!output)
        return 0;
    const MovieWindowMovies shown = MOVIE__Movies_of_Window(window);
    const TimeValue now = GetMovieTime(movie, nullptr);
    const Image picture = held(NewCGImageFromStillFrame(GetMoviePict_(movie, now, kKeepBothFields)));
    TXN_Append_Output(output, {{Report_Translated("Movie") + ": " + frameWindowTitle(shown.window ? shown.window : window) + "\r", {}}});
    TXN_Append_Picture(output, picture.get());
    TXN_Append_Output(output, {{"\r" + frameTime(double(now) / GetMovieTimeScale(movie)), {}}});
    TXN_FinishUp_OUTPUT(output);
    return 0;
}

SInt32 TXN_Do_Key_Frames_V2()
{
    const WindowRef timelineWindow = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = timelineWindow ? Class_TiLi(timelineWindow) : nullptr;
    if (!timeline) {
        MSG_trans(PSTR("Please open a Timeline window first."));
        return -1;
    }
    const MovieWindowMovies source = MOVIE__Movies_of_Window(timelineWindow);
    if (!source.window) {
        MSG_trans(PSTR("Please open a Timeline Window with a linked movie window, or link a movie to the Timeline window."));
        return -1;
    }
    if (timeline->Get_Number_Of_Selected_Instances() == 0) {
        MSG_trans(PSTR("There are no selected instances in the front Timeline window."));
        return -1;
    }
    if (!source.movie) {
        MSG_trans(PSTR("Could not find the movie."));
        return -1;
    }
    const WindowRef output = Get_OUTPUT_WPtr_v2();
    if (!output)
        return 0;
    timeline->Instances_Zero_All_temp_search_highlight_flags();
    const SInt32 divisor = Key_Frame_Divisor(GetMoviePict_(source.movie, GetMovieTime(source.movie, nullptr), kKeepBothFields).width());
    SInt32 row = 0;
    SInt32 instance = 0;
    for (double middle = 0; Next_Key_Frame_Instance(*timeline, row, instance, middle);) {
        const Image picture = keyFramePicture(GetMoviePict_(source.movie, middle, kKeepBothFields), divisor, middle);
        TXN_Append_Picture(output, picture.get());
    }
    TXN_FinishUp_OUTPUT(output);
    return 0;
}
