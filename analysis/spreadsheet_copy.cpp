#include "analysis/spreadsheet_copy.h"

#include "core/translation.h"
#include "ui/command_not_available.h"

void SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(WindowRef, SInt32 kind)
{
    const CFStringRef item = kind == kSpreadsheetTranscription ? CFSTR("Transcription") : CFSTR("Sorter");
    Command_Not_Available_Yet(KQTranslate(CFSTR("Spreadsheet"), nullptr), KQTranslate(item, nullptr));
}
