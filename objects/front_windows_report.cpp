#include "objects/front_windows_report.h"

#include "moviemaking/organiser/organiser_model.h"
#include "objects/movie_organiser_wrapper.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "platform/cf/string.h"

namespace {

std::string utf8(CFStringRef text)
{
    return text ? CFStringToUTF8(text) : std::string();
}

std::string sheetLine()
{
    KQSpreadsheetWrapper* sheet = KQSpreadsheetWrapper::frontVisibleSpreadsheet();
    if (!sheet)
        return "No visible spreadsheet";
    UInt32 selectedRows = 0;
    for (UInt32 row = 0; row < sheet->rowCount(); ++row)
        selectedRows += sheet->rowAtIndex(row)->containsSelectedCell();
    const KQSpreadsheetCellWrapper* focus = sheet->cellWithKeyboardFocus();
    return "Spreadsheet \"" + utf8(sheet->title()) + "\": type " + std::to_string(sheet->type()) + ", " +
           std::to_string(sheet->rowCount()) + " rows, " + std::to_string(sheet->columnCount()) + " columns, " +
           std::to_string(selectedRows) + " rows with selected cells, focused cell " +
           (focus ? "row " + std::to_string(focus->rowNum()) + " column " + std::to_string(focus->columnNum()) : "none");
}

std::string organiserLine()
{
    KQMovieOrganiserWrapper* organiser = KQMovieOrganiserWrapper::frontVisibleMovieOrganiser();
    if (!organiser)
        return "No visible movie organiser";
    CFDictionaryRef ticked = organiser->numbersOfTickedInstancseByType();
    const auto tickedCount = [&](CFStringRef key) { return utf8(static_cast<CFStringRef>(CFDictionaryGetValue(ticked, key))); };
    const auto rows = [&](SInt32 type) { return std::to_string(organiser->numberOfRowsOfType(type)); };
    return "Movie organiser \"" + utf8(organiser->title()) + "\": " + std::to_string(organiser->rowCount()) + " rows (" +
           rows(MOVIE_ORGANISER_ROW_TYPE__INSTANCES) + " clip, " + rows(MOVIE_ORGANISER_ROW_TYPE__AUDIO) + " audio, " +
           rows(MOVIE_ORGANISER_ROW_TYPE__PICTURE) + " picture, " + rows(MOVIE_ORGANISER_ROW_TYPE__DRAWING) +
           " drawing), " + std::to_string(organiser->numberOfCheckedRows()) + " ticked; ticked clips " +
           tickedCount(CFSTR("numOfInstances")) + ", pictures " + tickedCount(CFSTR("numOfPictures")) + ", drawings " +
           tickedCount(CFSTR("numOfDrawings"));
}

}  // namespace

std::string DEVELOPER__Front_Sheet_and_Organiser_Report()
{
    return sheetLine() + "\n" + organiserLine() + "\n";
}
