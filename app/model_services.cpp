#include "app/model_services.h"

#include "capture/capture_timeline.h"
#include "capture/recorder_entry.h"
#include "model/capture/services.h"
#include "moviewindow/source/source_movie_storing.h"
#include "moviewindow/source/source_movie_window.h"
#include "timeline/window/timeline_view.h"

void registerModelServices()
{
    ModelServices& model = modelServices();
    model.storeSourceMovie = [](Time_Line__& timeline) {
        const Source_Movie_Class__* source = Get_Source_Movie_Class(timeline);
        return source ? MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(source->window_ref, true) : 0;
    };
    model.captureTime = RECORDER__capture_time;
    model.partUpdateSignal = CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part;
    model.timelineRecordingTime = RECORDER__timeline_time;
}
