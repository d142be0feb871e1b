// Commands of the timeline window's toolbar: the copy of the selected instances, the movie organiser button's
// popup, the database export, and the tools not built yet, each telling the user so.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

class Time_Line__;

// Commands of the toolbar whose tools are not built yet: each tells the user so.
// The pop-up menu of the movie organiser button.
void Handle_Popup_Menu_in_Movie_Organizer_Button(Time_Line__& timeline);
