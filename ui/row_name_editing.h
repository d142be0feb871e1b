// Opening the row name and colour panel from windows below the timeline windows (the panel lives
// with them, timeline/window/row_name_panel.h, reached through uiServices()). Main thread only.
#pragma once

#include "platform/cf/types.h"

// Opens the panel for a row (from 1) of the front movie organiser; nothing for row 0 or without one.
void Do_Change_Category_Name_Dialog_MOVIE_ORGQANIZER(SInt32 row);
