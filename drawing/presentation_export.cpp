#include "drawing/presentation_export.h"

#include "core/translation.h"
#include "ui/command_not_available.h"

KQPresentationExportHandler& KQPresentationExportHandler::sharedHandler()
{
    static KQPresentationExportHandler handler;
    return handler;
}

void KQPresentationExportHandler::exportToPlaylistWithTimeline(Time_Line__*)
{
    Command_Not_Available_Yet(KQTranslate(CFSTR("Export"), nullptr), KQTranslate(CFSTR("Playlist"), nullptr));
}
