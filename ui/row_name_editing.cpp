#include "ui/row_name_editing.h"

#include "ui/services.h"
#include "core/window_types.h"
#include "ui/windows/front_windows.h"

void Do_Change_Category_Name_Dialog_MOVIE_ORGQANIZER(SInt32 row)
{
    if (row < 1)
        return;
    if (NSWindow* organiser = Front_NSWindow_Of_Type(MOVIE_ORGANISER_WINDOW))
        uiServices().openRowNamePanel(organiser, row);
}
