#include "ui/row_name_editing.h"

#include "core/window_types.h"
#include "ui/windows/front_windows.h"

std::function<void(NSWindow* window, SInt32 row)>& rowNamePanelOpener()
{
    static std::function<void(NSWindow*, SInt32)> opener = [](NSWindow*, SInt32) {};
    return opener;
}

void Do_Change_Category_Name_Dialog_MOVIE_ORGQANIZER(SInt32 row)
{
    if (row < 1)
        return;
    if (NSWindow* organiser = Front_NSWindow_Of_Type(MOVIE_ORGANISER_WINDOW))
        rowNamePanelOpener()(organiser, row);
}
