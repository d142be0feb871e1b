#include "app/importer_services.h"

#include "app/delegate_actions.h"
#include "importers/shared/services.h"
#include "model/timeline/time_line.h"
#include "moviewindow/source/source_movie_storing.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/window.h"
#include "timeline/documents/new_timeline.h"
#include "timeline/documents/nhl_xml_import.h"

void registerImporterServices()
{
    ImporterServices& importers = importerServices();
    importers.storeSourceMovie = [](Time_Line__& timeline) {
        const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
        return source ? MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(source->window_ref, true) : 0;
    };
    importers.askToLinkMovie = [](WindowRef window) {
        long skipPackage = 0;
        SOURCE_MOVIE__Link_Movie_To_Front_Timeline_Window_using_DIALOG__v2_1109(NSWindow::fromWindowRef(window),
                                                                                 skipPackage, true);
    };
    importers.openPackageImportingXML = [](const std::string& package, const std::string& xml) {
        KQApplicationDelegateActions::shared()->openGZPkg_importQuillmatchXML(package, xml);
    };
    importers.importNHLXML = KQNHLXMLImport::start_KQNHLXMLImport;
}
