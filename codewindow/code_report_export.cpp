#include "codewindow/code_report_export.h"

#include "core/translation.h"
#include "ui/command_not_available.h"

void KQCodeReportTimelineExport(WindowRef)
{
    Command_Not_Available_Yet(KQTranslate(CFSTR("Export"), nullptr), KQTranslate(CFSTR("Report"), nullptr));
}
