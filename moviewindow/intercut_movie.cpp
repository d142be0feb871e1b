#include "moviewindow/intercut_movie.h"

#include "core/window_types.h"
#include "moviemaking/making/empty_text_movie.h"
#include "movie/media_info.h"
#include "movie/movie_display_state.h"
#include "movie/track_geometry.h"
#include "movie/track_offsets.h"
#include "moviewindow/blank_movie_display.h"
#include "moviemaking/export/segment_insertion.h"
#include "moviemaking/making/movies_from_rows.h"
#include "model/timeline/instance.h"
#include "model/timeline/intercut_scores.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "moviemaking/making/picture_frames.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie_editing.h"
#include "platform/media/qtmovie.h"
#include "platform/media/still_frame.h"
#include "ui/windows/front_windows.h"
#include "ui/translation.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::media::FrameColour;
using platform::media::FrameText;
using platform::media::StillFrame;

namespace {

constexpr SInt32 kScoreRow = 1;
constexpr double kCardTextSize = 72;
constexpr double kWidestCardText = 700;
constexpr SInt16 kCardTextReach = 8000;
constexpr SInt32 kCardCopies = 30;
constexpr FrameColour kCyan{0, 255, 255};

std::u16string charactersOf(CFStringRef text)
{
    std::u16string characters(text ? static_cast<std::size_t>(CFStringGetLength(text)) : 0, u'\0');
    if (!characters.empty())
        CFStringGetCharacters(text, CFRangeMake(0, static_cast<CFIndex>(characters.size())),
                              reinterpret_cast<UniChar*>(characters.data()));
    return characters;
}

// The card: the score row's name in cyan on black, centred, at size 72 or narrower than 700 pixels.
StillFrame drawCard(CFStringRef name, SInt32 width, SInt32 height)
{
    StillFrame card(width, height);
    card.fill(FrameColour{0, 0, 0});
    const std::string text = name ? CFStringToUTF8(name) : std::string();
    const double wide = platform::media::ShippedFontLineWidth(charactersOf(name), kCardTextSize);
    FrameText style;
    style.centred = true;
    style.pixelSize = wide > kWidestCardText ? kCardTextSize * kWidestCardText / wide : kCardTextSize;
    const double textHeight = platform::media::ShippedFontTextHeight(text, style, 2.0 * kCardTextReach);
    const auto top = static_cast<SInt16>(std::lround((height - textHeight) / 2));
    const auto middle = static_cast<SInt16>(width / 2);
    card.drawText(text, Rect{top, static_cast<SInt16>(middle - kCardTextReach), static_cast<SInt16>(height),
                             static_cast<SInt16>(middle + kCardTextReach)},
                  style, kCyan);
    return card;
}

// Rebuilds the card movie beside the source movie: its path, or nothing when the source has no
// video track with a duration (the command then ends).
std::optional<std::string> rebuildCard(const Time_Line__& timeline, Movie source, const std::string& sourcePath)
{
    const fs::path card = fs::path(sourcePath).parent_path() / kMissingScoreMovieName;
    std::error_code error;
    fs::remove(card, error);
    if (fs::exists(card, error))
        return card.string();
    FSSpec file = EmptyTextMovie_FSSpec_of(sourcePath);
    Movie empty = nullptr;
    if (Create_Emtpy_Text_Movie_on_Disk(&file, &empty, 0, PSTR("__.missing SCORE movie")) != 0)
        return card.string();
    DisposeMovie(empty);
    const Track video = TRACK__get_First_Video_Track(source, 1);
    if (!video)
        return std::nullopt;
    SInt32 width = 0, height = 0;
    Get_Source_Width_Height_nth_VIDEO_track(source, 1, &width, &height);
    const auto rowName = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(kScoreRow));
    const StillFrame picture = drawCard(rowName.get(), width, height);
    Str255 codecName{};
    OSType vendor = 0, codec = 0;
    GetMovie_Codec_Name_Number_Type(source, codecName, &vendor, &codec, true);
    const Rect frame{0, 0, static_cast<SInt16>(height), static_cast<SInt16>(width)};
    std::ignore = Append_4_FRAME_PIC_to_Movie_on_DISK(&file, &picture, codec, codecName, vendor,
                                        GetTrackMediaTimeScale(video), frame, false);
    return EmptyTextMovie_Path_of(&file);
}

std::vector<SInt32> visibleSlots(const Time_Line__& timeline, SInt32 row)
{
    std::vector<SInt32> slots;
    for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n)
        if (timeline.Get_instance_struct_Handle(row, n)->is_visible())
            slots.push_back(n);
    return slots;
}

// The scores (clamped starts) that lead row 1 with a start before the time.
SInt32 scoresBefore(const Time_Line__& timeline, double time)
{
    SInt32 count = 0;
    for (const SInt32 slot : visibleSlots(timeline, kScoreRow)) {
        double start = 0, end = 0;
        SInt32 selected = 0;
        timeline.Get_Instance_Info(1, kScoreRow, slot, start, end, selected);
        if (!(start < time))
            break;
        ++count;
    }
    return count;
}

std::vector<SInt32> selectedEventRows(const Time_Line__& timeline)
{
    std::vector<SInt32> rows;
    for (SInt32 row = kScoreRow + 1; row <= timeline.Number_Code_Rows(); ++row)
        if (const row_struct* record = timeline.Get_Handle_to_row_struct(row); record && record->selected)
            rows.push_back(row);
    return rows;
}

double seconds(Movie movie)
{
    const TimeScale scale = GetMovieTimeScale(movie);
    return scale > 0 ? double(GetMovieDuration(movie)) / scale : 0;
}

// The open timelines with a source movie, in window-list order, and their play-heads.
struct Angle {
    Movie movie;
    double playHead;
};

std::vector<Angle> openAngles()
{
    std::vector<Angle> angles;
    for (WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW); window;
         window = Get_Next_Window_Of_Type(window, TIMELINE_WINDOW)) {
        Time_Line__* timeline = timelineOfWindow(window);
        const Movie movie = timeline ? timeline->Get_Source_QuickTime_Movie() : nullptr;
        double start = 0, play = 0, end = 0;
        if (movie && timeline->Get_Movie_Times(start, play, end) == 0)
            angles.push_back({movie, play});
    }
    return angles;
}

class IntercutBuild {
public:
    IntercutBuild(Time_Line__& timeline, Movie source, std::string card)
        : timeline_(timeline), source_(source), card_(std::move(card)), scale_(GetMovieTimeScale(source))
    {
    }
    IntercutBuild(const IntercutBuild&) = delete;
    IntercutBuild& operator=(const IntercutBuild&) = delete;
    ~IntercutBuild()
    {
        if (made_ && !window_)
            DisposeMovie(made_);
    }

    // Appends the event with the score before it: false when the window could not be made.
    bool appendEvent(SInt32 row, SInt32 slot, const std::vector<SInt32>& rows)
    {
        const instance_STRUCT& event = *timeline_.Get_instance_struct_Handle(row, slot);
        if (!made_ && !begin(rows))
            return false;
        if (const SInt32 k = scoresBefore(timeline_, event.start_time); k > 0)
            appendScore(visibleSlots(timeline_, kScoreRow)[static_cast<std::size_t>(k - 1)]);
        for (const Angle& angle : angles_) {
            const double offset = angle.playHead - frontPlay_;
            const double length = seconds(angle.movie);
            const double from = std::clamp(event.start_time + offset, 0.0, length);
            const double to = std::clamp(event.end_time + offset, 0.0, length);
            const TimeScale scale = GetMovieTimeScale(angle.movie);
            std::ignore = InsertMovieSegment_(nullptr, nullptr, angle.movie, made_, static_cast<SInt64>(std::trunc(from * scale)),
                                static_cast<SInt64>(std::trunc((to - from) * scale)), GetMovieDuration(made_),
                                kInsertWholeMovieOrTracks);
            markers_.push_back(seconds(made_));
        }
        return true;
    }

    // Shows the made movie in its window.
    void finish()
    {
        if (!made_ || !window_)
            return;
        Movie_Display_State* display = Movie_Display_State_of_Window(window_);
        const double total = seconds(made_);
        for (double& marker : markers_)
            marker = total > 0 ? std::clamp(marker / total, 0.0, 1.0) : 0.0;
        display->setMarkerProportions(markers_);
        const auto shown = CFRef<QTMovie*>::adopt(new QTMovie(made_, std::string()));
        display->QTMOVIE__Attach_Movie_to_Window(shown.get(), made_, 1);
        display->variation = MOVIE_DISPLAY_INSTANCE_MOVIE;
        MOVIE_DISPLAY___Resize_CleanUp_Tracks_Activate_Set_hints(source_, window_);
        Position_New_Movie_from_Instances(window_);
        Set_Movie_Window_Layer_and_control_hilight(window_);
        SetMovieActive(display->q_Movie_MD, true);
        SetMovieTimeValue(display->q_Movie_MD, 0);
        display->drawCustomMovieControllerWithChapterMarkersAndThumb();
    }

private:
    bool begin(const std::vector<SInt32>& rows)
    {
        made_ = NewMovie(0);
        SetMovieActive(made_, false);
        CopyMovieSettings(source_, made_);
        NSWindow* host = nullptr;
        WindowRef ref = nullptr;
        if (MOVIE__Create_new_Movie_Display_Class_Window(host, ref, 0) != 0 || !Movie_Display_State_of_Window(ref))
            return false;
        window_ = ref;
        CFMutableStringRef title = CFStringCreateMutable(nullptr, 0);
        if (rows.size() == 1) {
            const auto name = CFRef<CFStringRef>::adopt(timeline_.Get_Row_Name_cfStr(rows.front()));
            if (name)
                CFStringAppend(title, name.get());
            CFStringAppend(title, CFSTR(" "));
        } else {
            CFStringAppend(title, CFSTR("Intercut "));
        }
        CFStringRef unique = title;
        Create_Unique_Window_Name(unique);
        std::ignore = SetWindowTitleWithCFString(ref, unique);
        CFRelease(unique);
        angles_ = openAngles();
        double start = 0, end = 0;
        timeline_.Get_Movie_Times(start, frontPlay_, end);
        return true;
    }

    void appendScore(SInt32 slot)
    {
        const instance_STRUCT& score = *timeline_.Get_instance_struct_Handle(kScoreRow, slot);
        if (score.fake)
            appendCard();
        else
            std::ignore = InsertMovieSegment_(nullptr, nullptr, source_, made_, static_cast<SInt64>(std::trunc(score.start_time * scale_)),
                                static_cast<SInt64>(std::trunc((score.end_time - score.start_time) * scale_)),
                                GetMovieDuration(made_), kInsertWholeMovieOrTracks);
        markers_.push_back(seconds(made_));
    }

    // The card's last three quarters, 30 times over.
    void appendCard()
    {
        Movie card = nullptr;
        if (card_.empty() || NewMovieFromPath(card_, &card) != noErr)
            return;
        const TimeValue duration = GetMovieDuration(card);
        const TimeValue quarter = duration / 4;
        const TimeValue at = GetMovieDuration(made_);
        for (SInt32 copy = 0; copy < kCardCopies; ++copy)
            std::ignore = InsertMovieSegment(card, made_, quarter, duration - quarter, at);
        DisposeMovie(card);
    }

    Time_Line__& timeline_;
    Movie source_;
    std::string card_;
    TimeScale scale_;
    Movie made_ = nullptr;
    WindowRef window_ = nullptr;
    std::vector<Angle> angles_;
    double frontPlay_ = 0;
    std::vector<double> markers_;
};

}  // namespace

SInt32 Make_Intercut_Movie_from_Instances(Time_Line__& timeline)
{
    if (timeline.Number_Code_Rows() < 2) {
        MSG_trans(PSTR("Not enough rows in the front Timeline for this procedure."));
        return -1;
    }
    const Movie source = timeline.Get_Source_QuickTime_Movie();
    const std::string sourcePath = Timeline_Source_Movie_Path(timeline);
    if (!source)
        return -1;
    std::string card;
    if (Count_FAKE_Instances(timeline) > 0) {
        const std::optional<std::string> rebuilt = rebuildCard(timeline, source, sourcePath);
        if (!rebuilt)
            return 0;
        card = *rebuilt;
    }
    IntercutBuild build(timeline, source, card);
    const std::vector<SInt32> rows = selectedEventRows(timeline);
    for (const SInt32 row : rows)
        for (const SInt32 slot : visibleSlots(timeline, row))
            if (!build.appendEvent(row, slot, rows))
                return 0;
    build.finish();
    return 0;
}
