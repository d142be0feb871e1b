#include "movie/instance_edit_movie.h"

#include "core/translation.h"
#include "ui/command_not_available.h"

void QUICK_MOVIE__Create_Instance_Edit_movie()
{
    Command_Not_Available_Yet(KQTranslate(CFSTR("Movie"), nullptr), KQTranslate(CFSTR("Edit Movie"), nullptr));
}
