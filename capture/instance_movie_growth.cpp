#include "capture/instance_movie_growth.h"

#include "capture/grabber_console.h"
#include "moviewindow/source/source_movie_window.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "platform/appkit/views/window.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/time_line.h"

#include <cmath>
#include <vector>

namespace {

double secondsOf(QTTime time)
{
    return time.timeScale > 0 ? static_cast<double>(time.timeValue) / time.timeScale : 0;
}

std::vector<Quick_Popup_Movie_class__*> linkedEditMovies(const Time_Line__& timeline)
{
    std::vector<Quick_Popup_Movie_class__*> linked;
    for (NSWindow* window : NSWindow::orderedWindows()) {
        Quick_Popup_Movie_class__* edit = Quick_Popup_Object(window->windowRef_());
        if (edit && edit->qt_Movie_QP && timeline.window_ref() && edit->source_Window_Ref == timeline.window_ref())
            linked.push_back(edit);
    }
    return linked;
}

}  // namespace

void updateLinkedInstanceEditMovieDuration(Time_Line__& timeline)
{
    Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    QTMovie* movie = source ? source->qt_movie.get() : nullptr;
    if (!movie)
        return;
    const auto linked = linkedEditMovies(timeline);
    if (linked.empty())
        return;
    const QTTime whole = movie->duration();
    const double D = secondsOf(whole);
    for (Quick_Popup_Movie_class__* edit : linked) {
        const double d = secondsOf(edit->qt_Movie_QP->duration());
        if (!edit->c_ns_Window_QP || !edit->c_ns_Window_QP->isVisible() || D - d <= 0)
            continue;
        const QTTime from = QTMakeTime(std::llround(d * whole.timeScale), whole.timeScale);
        const QTTimeRange added = QTMakeTimeRange(from, QTMakeTime(whole.timeValue - from.timeValue, whole.timeScale));
        edit->qt_Movie_QP->setEditable(true);
        movie->setEditable(true);
        movie->setSelection(added);
        edit->qt_Movie_QP->insertSegmentOfMovie_timeRange_atTime(movie, added, edit->qt_Movie_QP->duration());
        grabberConsole("Instance edit movie grown from " + std::to_string(d) + " s by " + std::to_string(D - d) + " s");
    }
}
