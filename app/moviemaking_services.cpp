#include "app/moviemaking_services.h"

#include "capture/capture_timeline.h"
#include "capture/older/recorder_entry_hooks.h"
#include "capture/older/recorder_wx.h"
#include "analysis/matrix/organised_matrix_table.h"
#include "capture/recorder_window_controller.h"
#include "moviemaking/export/services.h"
#include "moviemaking/outputs/output_producers.h"
#include "objects/fenwy_window_export.h"
#include "objects/movie_organiser_wrapper.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "timeline/documents/database_export.h"
#include "timeline/documents/database_from_list.h"

void registerMovieMakingServices()
{
    MovieMakingServices& making = movieMakingServices();
    making.chooseDatabaseTarget = DATABASE__User_Get_Timeline_FSRef_to_export_to;
    making.exportListToDatabase = DATABASE__MASTER__SAVE_Timeline_and_Movie_Data_in_PREP_ITEMs_to_package__1003;
    making.clipsTimelineXML = FENWY__Clips_Timeline_XML;
    making.exportOrganiser = [](WindowRef window) {
        KQMovieOrganiserWrapper::wrapWindowRef(window)->exportOrganiserAsZipToFenwy();
    };
    making.captureLiveExport = [](UInt32 exportId, const std::string& package, const std::string& target) {
        return KQRecorderWindowController::takeLiveExport(exportId, package, target) ||
               Recorder_WX::takeLiveExport(exportId, package, target);
    };
    making.capturePartAdded = [](const std::string& package, SInt32 part) {
        if (const auto reference = capturePackageReference(package))
            TIMELINE_SHARE__Write_timeline_share_info_into_package_during_capture(&*reference, part);
    };
    making.videoCaptureDevice = OLDER_RECORDER__Video_Capture_Device;
    making.organisedTableClick = Handle_SINGLE_Click_in_CODE_ORGANISED_MATRIX_TABLE_V3;
    making.organisedTableDoubleClick = Handle_DOUBLE_Click_in_CODE_ORGANISED_MATRIX_TABLE_V3;
}
