#include "movie/organiser_services.h"

#include "core/translation.h"
#include "ui/command_not_available.h"

void Handle_StartUP_Edit_MLTE_TEXT_Instance_Window(WindowRef)
{
    Command_Not_Available_Yet(KQTranslate(CFSTR("Timeline"), nullptr), KQTranslate(CFSTR("Note"), nullptr));
}
