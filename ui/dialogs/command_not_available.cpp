#include "ui/dialogs/command_not_available.h"

#include "ui/dialogs/alerts.h"
#include "ui/translation.h"

void Command_Not_Available_Yet(CFStringRef menu, CFStringRef item)
{
    CFStringRef text = f_localizedStringWithFormat_comment(
        CFSTR("The command \"%@\" of the menu \"%@\" is not available yet."), CFSTR("menu command not built yet"),
        item ? item : CFSTR(""), menu ? menu : CFSTR(""));
    Msg_cf(text);
}
