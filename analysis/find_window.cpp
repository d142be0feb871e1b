#include "analysis/find_window.h"

#include "core/translation.h"
#include "ui/command_not_available.h"

void Create_new_ns_FIND_Window()
{
    Command_Not_Available_Yet(KQTranslate(CFSTR("Edit"), nullptr), KQTranslate(CFSTR("Find"), nullptr));
}
