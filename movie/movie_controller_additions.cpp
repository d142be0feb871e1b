// The movie controller additions of QTMovie.
#include "movie/movie_controller_additions.h"

#include "core/flags.h"
#include "core/window_types.h"
#include "movie/movie_display_state.h"
#include "movie/movie_control.h"
#include "movie/source_movie.h"
#include "model/timeline/instance.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "platform/media/movie_chapters.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

QTTimeRange QTMovie_KQMovieControllerAdditions::kq_activeSegment(QTMovie* self)
{
    const QTTimeRange whole{QTZeroTime, {0, 1, kQTTimeIsIndefinite}};
    if (!self)
        return whole;
    Movie movie = self->quickTimeMovie();
    const TimeScale scale = GetMovieTimeScale(movie);
    TimeValue start = -1;
    TimeValue duration = 0;
    GetMovieActiveSegment(movie, &start, &duration);
    if (start < 0 || duration < 0 || scale <= 0)
        return whole;
    return QTMakeTimeRange(QTMakeTime(start, scale), QTMakeTime(duration, scale));
}

void QTMovie_KQMovieControllerAdditions::setKq_restartingFlag(QTMovie* self, bool flag)
{
    if (WindowRef window = MOVIE__Movie_Display_Window_of_QTMovie(self))
        MOVIE__Set_Restarting_Flag(window, flag);
}

bool QTMovie_KQMovieControllerAdditions::kq_movieLoop(QTMovie* self)
{
    return self && self->loops();
}

void QTMovie_KQMovieControllerAdditions::setKq_movieLoop(QTMovie* self, bool flag)
{
    if (!self)
        return;
    g_PREFERENCE_option_LOOP_ON = flag ? 1 : 0;
    for (NSWindow* window : NSWindow::windows()) {
        const SInt32 type = windowType_F(window);
        if (type == TIMELINE_WINDOW) {
            auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
            if (timeline && MOVIE__Movies_of_Window(window->windowRef_()).qtMovie == self)
                timeline->set_changed_since_save(1);
        } else if (type == SOURCE_MOVIE_WINDOW) {
            Source_Movie* source = Source_Movie_of_Window(window->windowRef_());
            if (source && source->qt_movie.get() == self) {
                source->c_loop = flag ? 1 : 0;
                self->setLoops(flag);
            }
        }
    }
    self->setLoops(flag);
}

void QTMovie_KQMovieControllerAdditions::kq_pause(QTMovie* self)
{
    if (!self)
        return;
    setKq_restartingFlag(self, false);
    self->stop();
}

void QTMovie_KQMovieControllerAdditions::kq_play(QTMovie* self)
{
    if (!self)
        return;
    self->setRate(static_cast<float>(Fix2X(GetMoviePreferredRate(self->quickTimeMovie()))));
    setKq_restartingFlag(self, true);
}

namespace {

// The state of the first movie display window that passes the test.
const Movie_Display_State* firstMovieDisplay(const std::function<bool(const Movie_Display_State&)>& matches)
{
    for (NSWindow* window : NSWindow::windows()) {
        if (windowType_F(window) != MOVIE_DISPLAY_WINDOW)
            continue;
        const Movie_Display_State* display = Movie_Display_State_of_Window(window->windowRef_());
        if (display && matches(*display))
            return display;
    }
    return nullptr;
}

// The running presentation's display once it has finished starting; null without one.
const Movie_Display_State* presentationDisplay()
{
    if (!g_FULL_SCREEN__MOVIES_ON)
        return nullptr;
    return firstMovieDisplay([](const Movie_Display_State& display) { return display.full_Screen && display.qt_Movie_MD; });
}

}  // namespace

Movie_Display_State* QTMovie_KQMovieControllerAdditions::kq_movieDisplay(QTMovie* self)
{
    const Movie_Display_State* shown =
        self ? firstMovieDisplay([self](const Movie_Display_State& display) { return display.qt_Movie_MD.get() == self; })
             : nullptr;
    return const_cast<Movie_Display_State*>(shown);
}

bool QTMovie_KQMovieControllerAdditions::kq_canOverlayText(QTMovie* self)
{
    return kq_movieDisplay(self) != nullptr;
}

bool QTMovie_KQMovieControllerAdditions::kq_overlayText(QTMovie* self)
{
    const Movie_Display_State* display = kq_movieDisplay(self);
    return display && !display->overlay_Text_Off;
}

void QTMovie_KQMovieControllerAdditions::setKq_overlayText(QTMovie* self, bool flag)
{
    Movie_Display_State* display = kq_movieDisplay(self);
    if (display && flag != kq_overlayText(self))
        display->MOVIE_ICON_RIBBON___Handle_Click_in___OVERLAY_TEXT__icon();
}

bool QTMovie_KQMovieControllerAdditions::kq_isInFullScreenMode(QTMovie* self)
{
    return self && firstMovieDisplay([self](const Movie_Display_State& display) {
               return display.full_Screen && (display.qt_Movie_MD.get() == self || display.presented_Movie.get() == self);
           });
}

void QTMovie_KQMovieControllerAdditions::kq_toggleFullScreenMode(QTMovie* self)
{
    if (kq_isInFullScreenMode(self))
        FULL_SCREEN__Exit_Presentation();
    else if (self)
        FULL_SCREEN__Present_Movie(self, self->quickTimeMovie(), 0);
}

void QTMovie_KQMovieControllerAdditions::setKq_fullScreenMode(QTMovie* self, bool flag)
{
    if (self && flag != kq_isInFullScreenMode(self))
        kq_toggleFullScreenMode(self);
}

bool QTMovie_KQMovieControllerAdditions::kq_isFullScreenSourceMovie(QTMovie* self)
{
    const Movie_Display_State* display = presentationDisplay();
    if (!self || !display)
        return false;
    // The presentation shows a copy of the movie it presents.
    const QTMovie* presented = display->presented_Movie ? display->presented_Movie.get() : display->qt_Movie_MD.get();
    return presented->quickTimeMovie() == self->quickTimeMovie();
}

QTMovie* QTMovie_KQMovieControllerAdditions::kq_fullScreenMovie()
{
    const Movie_Display_State* display = presentationDisplay();
    return display ? display->qt_Movie_MD.get() : nullptr;
}

namespace {

Time_Line__* timelineOf(NSWindow* window)
{
    return windowType_FB(window) == TIMELINE_WINDOW ? static_cast<Time_Line__*>(Object_Ptr(window->windowRef_(), TIMELINE_WINDOW))
                                                    : nullptr;
}

// The first timeline window whose linked source movie passes the test.
Time_Line__* firstTimelineWhoseMovie(const std::function<bool(Time_Line__&, const MovieWindowMovies&)>& matches)
{
    for (NSWindow* window : NSWindow::windows())
        if (Time_Line__* timeline = timelineOf(window)) {
            const MovieWindowMovies movies = MOVIE__Movies_of_Window(window->windowRef_());
            if (movies.qtMovie && matches(*timeline, movies))
                return timeline;
        }
    return nullptr;
}

QTTime lessTimelineOffset(QTMovie* self, QTTime t)
{
    const Time_Line__* timeline = QTMovie_KQMovieControllerAdditions::kq_timelineOrFullScreen(self);
    if (!timeline || timeline->movie_time_seconds_offset() == 0)
        return t;
    const long scale = t.timeScale > 1 ? t.timeScale : 1;
    t.timeValue -= std::llround(timeline->movie_time_seconds_offset() * static_cast<double>(scale));
    return t;
}

void setSeconds(QTMovie* self, double seconds)
{
    const TimeScale scale = GetMovieTimeScale(self->quickTimeMovie());
    const long units = scale > 0 ? scale : 600;
    self->setCurrentTime(QTMakeTime(std::llround(seconds * static_cast<double>(units)), units));
}

}  // namespace

Time_Line__* QTMovie_KQMovieControllerAdditions::kq_timelineOrFullScreen(QTMovie* self)
{
    if (!self)
        return nullptr;
    for (NSWindow* window : NSWindow::windows()) {
        if (Time_Line__* timeline = timelineOf(window)) {
            if (MOVIE__Movies_of_Window(window->windowRef_()).qtMovie == self)
                return timeline;
        } else if (windowType_FB(window) == MOVIE_DISPLAY_WINDOW) {
            const Movie_Display_State* display = Movie_Display_State_of_Window(window->windowRef_());
            if (display && display->full_Screen && display->qt_Movie_MD.get() == self) {
                const Movie presented =
                    display->presented_Movie ? display->presented_Movie->quickTimeMovie() : self->quickTimeMovie();
                return firstTimelineWhoseMovie([presented](Time_Line__&, const MovieWindowMovies& movies) {
                    return movies.movie == presented;
                });
            }
        }
    }
    return nullptr;
}

Time_Line__* QTMovie_KQMovieControllerAdditions::kq_instancesTimeline(QTMovie* self)
{
    if (!self)
        return nullptr;
    return firstTimelineWhoseMovie([self](Time_Line__& timeline, const MovieWindowMovies& movies) {
        if (timeline.is_closing())
            return false;
        return movies.qtMovie == self || (timeline.follows_share_file() && movies.movie == self->quickTimeMovie());
    });
}

QTTime QTMovie_KQMovieControllerAdditions::kq_currentTime(QTMovie* self)
{
    return self ? lessTimelineOffset(self, self->currentTime()) : QTZeroTime;
}

QTTime QTMovie_KQMovieControllerAdditions::kq_duration(QTMovie* self)
{
    return self ? lessTimelineOffset(self, self->duration()) : QTZeroTime;
}

void QTMovie_KQMovieControllerAdditions::setKq_MovieTime(QTMovie* self, double t)
{
    if (!self)
        return;
    Time_Line__* timeline = kq_timelineOrFullScreen(self);
    double start = 0;
    double play = 0;
    double end = 0;
    if (timeline)
        timeline->Get_Movie_Times(start, play, end);
    if (!timeline || (start <= t && t <= end)) {
        setSeconds(self, t);
        return;
    }
    const double span = end - start;
    const bool backward = Fix2X(GetMoviePreferredRate(self->quickTimeMovie())) < 0;
    start = backward ? t - span : t;
    end = backward ? t : t + span;
    play = t;
    timeline->Set_Movie_Times(start, play, end, 1);
    setSeconds(self, t);
    timeline->PLAY_HEAD__Draw_TIME_bar_with_Times();
    timeline->PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
    timeline->Draw_Scroll_Bars();
}

std::vector<KQMovieChapter> QTMovie_KQMovieControllerAdditions::kq_ownChapters(QTMovie* self)
{
    std::vector<KQMovieChapter> chapters;
    if (!self)
        return chapters;
    const Movie movie = self->quickTimeMovie();
    const double scale = GetMovieTimeScale(movie);
    for (const MovieChapter& chapter : GetMovieChapters(movie))
        chapters.push_back({scale > 0 ? std::optional<double>(chapter.start / scale) : std::nullopt, std::nullopt, chapter.title, {}});
    return chapters;
}

bool QTMovie_KQMovieControllerAdditions::kq_hasTimelineInstances(QTMovie* self)
{
    const Time_Line__* timeline = kq_instancesTimeline(self);
    for (SInt32 row = 1; timeline && row <= timeline->Number_Code_Rows(); ++row) {
        const row_struct* rowRecord = timeline->Get_Handle_to_row_struct(row);
        for (SInt32 slot = 1; rowRecord && slot <= rowRecord->c_nu_instances(); ++slot)
            if (const instance_STRUCT* instance = rowRecord->instance(slot); instance && instance->is_visible())
                return true;
    }
    return false;
}

std::vector<KQTimelineInstanceRef> QTMovie_KQMovieControllerAdditions::kq_sortedTimelineInstances(QTMovie* self)
{
    std::vector<KQTimelineInstanceRef> sorted;
    Time_Line__* timeline = kq_instancesTimeline(self);
    if (!timeline)
        return sorted;
    sorted.reserve(1000);
    for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row) {
        const row_struct* rowRecord = timeline->Get_Handle_to_row_struct(row);
        for (SInt32 slot = 1; rowRecord && slot <= rowRecord->c_nu_instances(); ++slot) {
            const instance_STRUCT* instance = rowRecord->instance(slot);
            if (instance && instance->is_visible())
                sorted.push_back({row, slot, instance->start_time, instance->end_time, instance->selected != 0});
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const KQTimelineInstanceRef& a, const KQTimelineInstanceRef& b) {
        return a.start != b.start ? a.start < b.start : a.row < b.row;
    });
    return sorted;
}

namespace {

std::string uniqueIDOf(Time_Line__& timeline, const KQTimelineInstanceRef& instance)
{
    Str255 id{};
    timeline.Get_unique_ID_for_instance(instance.row, instance.slot, id);
    return std::string(reinterpret_cast<const char*>(id + 1), id[0]);
}

// "row number row name", then ", label name" for each shown label in label order.
std::string chapterName(Time_Line__& timeline, const KQTimelineInstanceRef& instance)
{
    const auto rowName = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(instance.row));
    std::string name = std::to_string(instance.row) + " " + CFStringToUTF8(rowName.get());
    const instance_STRUCT* record = timeline.Get_instance_struct_Handle(instance.row, instance.slot);
    for (const auto& label : record->labels) {
        CFArrayRef path = label ? label->c_LABELS_mut_array.get() : nullptr;
        if (label && label->visible && path && CFArrayGetCount(path) > 0)
            name += ", " + CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 0)));
    }
    return name;
}

}  // namespace

std::vector<KQMovieChapter> QTMovie_KQMovieControllerAdditions::kq_chapters(QTMovie* self)
{
    const std::vector<KQTimelineInstanceRef> sorted = kq_sortedTimelineInstances(self);
    if (sorted.empty())
        return {};
    if (std::vector<KQMovieChapter> own = kq_ownChapters(self); !own.empty())
        return own;
    Time_Line__& timeline = *kq_instancesTimeline(self);
    std::vector<KQMovieChapter> chapters;
    chapters.reserve(sorted.size());
    for (const KQTimelineInstanceRef& instance : sorted)
        chapters.push_back({instance.start, instance.end, chapterName(timeline, instance), uniqueIDOf(timeline, instance)});
    return chapters;
}

std::string QTMovie_KQMovieControllerAdditions::kq_lastSelectedUniqueIDsAtCurrentTime(QTMovie* self)
{
    const std::vector<KQTimelineInstanceRef> sorted = kq_sortedTimelineInstances(self);
    if (sorted.empty())
        return {};
    double t = 0;
    QTGetTimeInterval(self->currentTime(), &t);
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        if (it->selected && it->start - 0.01 <= t && t < it->end + 0.01)
            return uniqueIDOf(*kq_instancesTimeline(self), *it);
    return {};
}

void QTMovie_KQMovieControllerAdditions::kq_selectUniqueID(QTMovie* self, const std::string& uniqueID)
{
    Time_Line__* timeline = kq_instancesTimeline(self);
    if (!timeline)
        return;
    for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row) {
        const row_struct* rowRecord = timeline->Get_Handle_to_row_struct(row);
        for (SInt32 slot = 1; rowRecord && slot <= rowRecord->c_nu_instances(); ++slot) {
            Str255 id{};
            timeline->Get_Instance_Unique_ID(row, slot, id);
            const bool match = std::string_view(reinterpret_cast<const char*>(id + 1), id[0]) == uniqueID;
            timeline->Set_Instance_Selection(row, slot, match ? 1 : 0);
        }
    }
    timeline->Note_Selection_Changed();
}
