// The database export of a preparation list, as far as it works on the list and a timeline: the
// movie of the clips made in memory (PREP_ITEM__Super_Class__, movie/prep_items.h), its progress
// text, the clips as instances, and closing an open database before it is rewritten. Main thread.
#pragma once

#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"

class NS_Progress_Window__;
class PREP_Item___ITEM_class;

// The progress window's message: "Instances: n", the clip's movie path and, while a movie is being
// built, its track count. -1 without a window or clip.
SInt32 KQSetDBProgressString(NS_Progress_Window__* window, SInt32 clipNumber, const PREP_Item___ITEM_class* clip,
                             QTMovie* building);

// Closes the window of the database timeline file when it is open and saved. 0; -4 when it is open
// with unsaved changes ("'**1**' is already open with unsaved changes. ..." with the package name).
SInt32 PREP_ITEM__DB__Close_Data_Base_if_already_open_and_saved(const FSRef* database);
