// What timeline windows ask of the movie organiser and of the instance text windows. Main thread
// only.
#pragma once

#include "platform/toolbox/windows/window.h"

// Copies the selected visible instances of the timeline window into the front movie organiser
// (a new one when there is none): one organiser row per timeline row (moviemaking/organiser/).
void Copy_all_selected_instances_from_Timeline_to_Movie_Organiser(WindowRef window);
// Opens the free-text window of the first selected instance of the timeline window (of the front
// timeline for null), or brings forward the one already open for it (movie/instance_text_window.h);
// with no instance selected, tells the user to select one.
void Handle_StartUP_Edit_MLTE_TEXT_Instance_Window(WindowRef window);
