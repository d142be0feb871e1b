#include "documents/document_saving.h"

#include "analysis/matrix/matrix_organiser_window.h"
#include "spreadsheet/package_saving.h"
#include "spreadsheet/spread_sheet.h"
#include "codewindow/legacy/code_input_window.h"
#include "core/window_types.h"
#include "documents/movie_save_as.h"
#include "moviemaking/organiser/organiser_file.h"
#include "moviemaking/outputs/text_window.h"
#include "movie/movie_control.h"
#include "platform/appkit/views/window.h"
#include "timeline/documents/save_copy_sheet.h"
#include "timeline/documents/saving.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <array>

namespace {

// The window types whose front window Save and Save As act on.
bool isSaveableType(SInt32 type)
{
    constexpr std::array<SInt32, 15> kSaveable{5, 6, 7, 9, 14, 15, 109, 112, 119, 127, 129, 130, 142, 146, 163};
    return std::find(kSaveable.begin(), kSaveable.end(), type) != kSaveable.end();
}

}  // namespace

SInt32 Do_Save_and_Save_As(long saveAs, bool option)
{
    MOVIE__Stop_All_Movies();
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!isSaveableType(windowType_FB(window)) || !window->windowRef_())
            continue;
        const WindowRef windowRef = window->windowRef_();
        const SInt32 type = windowType_F(windowRef);
        g_MSG_position_centre_in_this_Window = windowRef;
        if (type == MOVIE_DISPLAY_WINDOW)
            Save_As_MOVIE_Dialog__v3__1107(window, windowRef);
        else if ((type == TIMELINE_WINDOW || type == SOURCE_MOVIE_WINDOW) &&
                 !KQHandleCreatedByCopyingTimelineSave(window, 0))
            TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(window, windowRef, saveAs, option);
        else if (type == MOVIE_ORGANISER_WINDOW)
            Save_As_Movie_Organiser_Nav_Serv(windowRef, static_cast<SInt32>(saveAs));
        else if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(windowRef))
            Save_As(*sheet, static_cast<SInt32>(saveAs));
        else if (type == CODE_INPUT_WINDOW)
            Save_As_Code_Input(saveAs, windowRef);
        else if (Code_Matrix_Organiser_V3_Window* organiser = Code_Matrix_Organiser_V3_Window::of(windowRef))
            organiser->Do_Save_Organized_Data_Labels_V3(saveAs ? 1 : 0);
        else if (MLTE_Base_class__* text = MLTE_Base_class__::of(windowRef))
            text->Save_As(saveAs);
        g_MSG_position_centre_in_this_Window = nullptr;
        return 0;
    }
    return 0;
}
