#include "movie/instance_movie_export.h"

#include "core/translation.h"
#include "ui/command_not_available.h"

void KQInstanceMovieExportController::exportToBrackwater()
{
    Command_Not_Available_Yet(KQTranslate(CFSTR("Export"), nullptr), KQTranslate(CFSTR("Brackwater"), nullptr));
}
