// The database export of a sheet: the rows with a selected cell become the clips of a preparation
// list, which is appended, with its footage, to a database package the user chooses.
#include "movie_reference.h"
#include "spreadsheet/services.h"
#include "spread_sheet.h"

#include "core/text/translation.h"
#include "moviemaking/making/database_list.h"
#include "movie/prep_items.h"
#include "platform/appkit/event_pump.h"
#include "ui/dialogs/alerts.h"
#include "ui/controls/floating_toolbar.h"

namespace {

bool anyColumnLeftOutOfMovies(const SPREAD_SHEET_class__& sheet)
{
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column)
        if (const SPREADSHEET_COLUMN_class__* record = sheet.Get_COLUMN_Ptr(column); record && !record->c_Add_Text_To_Movie)
            return true;
    return false;
}

// Yes to going on without the columns that are turned off.
bool continueWithoutColumnsTurnedOff()
{
    const auto question = CFRef<CFStringRef>::adopt(
        TRANSLATE_v2__MESSAGE(CFSTR("The are some columns turned off.  The data in these columns will not be databased.  "
                                    "Do you wish to continue with the databasing?")));
    return Msg_cf(kMsgKindYesNo, question.get()) == 1;
}

// The rows with a selected cell, as clips (pictures are no clips here), appended to the database.
void exportSelectedRows(SPREAD_SHEET_class__& sheet, const FSRef& target)
{
    PREP_ITEM__Super_Class__ list;
    list.c_source_window_WPtr_of_instances_if_used = sheet.window_ref;
    list.c_for_database_export = 1;
    sheet.PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(list, 1);
    spreadsheetServices().exportListToDatabase(list, &target);
}

}  // namespace

SInt32 SPREAD_SHEET_class__::DATABASE_Export_To()
{
    Delete_PERMANENTLY_Zero_Height_ROWs();
    Delete_PERMANENTLY_Zero_Width_Columns();
    if (!Any_Cell_Selected()) {
        g_MSG_position_centre_in_this_Window = window_ref;
        SPREADSHEET__Message("Please select rows for export.");
        g_MSG_position_centre_in_this_Window = nullptr;
        return -1;
    }
    if (anyColumnLeftOutOfMovies(*this) && !continueWithoutColumnsTurnedOff())
        return 0;
    if (MOVIE_REFERENCE__Check_All_selected_rows_have_valid_movie_reference_cells(*this) != 0)
        return -1;
    FSRef target{};
    if (spreadsheetServices().chooseDatabaseTarget(&target) != 0)
        return -2;
    if (PREP_ITEM__DB__Close_Data_Base_if_already_open_and_saved(&target) != 0)
        return -1;
    const WindowRef focus = GetUserFocusWindow();
    if (g_TOOLBAR_windPtr)
        std::ignore = SetUserFocusWindow(g_TOOLBAR_windPtr);
    exportSelectedRows(*this, target);
    platform::eventPump().processPendingEvents();
    if (focus && IsValidWindowPtr(focus))
        std::ignore = SetUserFocusWindow(focus);
    return 0;
}
