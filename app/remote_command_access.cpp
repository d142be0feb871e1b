#include "app/remote_command_access.h"

#include "ui/preferences/preference_store.h"

bool Incoming_remote_commands_allowed()
{
    CFStringRef password =
        Quillmatch_Preferences::string_forPane_withKey(CFSTR("Communication"), CFSTR("server_password"));
    return password && CFStringGetLength(password) > 0;
}
