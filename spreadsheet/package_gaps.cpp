#include "package_gaps.h"

#include "ui/dialogs/file_failures.h"

void SPREADSHEET__Tell_Opened_In_Part(const std::string& package, const SpreadsheetPackageGaps& gaps)
{
    const FilePartRead parts[] = {
        {gaps.index, CFSTR("Some of its cell and column settings could not be read: they keep their initial values.")},
        {gaps.texts, CFSTR("Some cell texts could not be read: those cells stay empty.")},
        {gaps.settings, CFSTR("Some wildcard and movie time settings of its cells could not be read.")},
        {gaps.scripts, CFSTR("Some cell scripts could not be read.")},
        {gaps.drawings, CFSTR("Some drawings and pictures of its cells could not be read.")},
    };
    Tell_File_Opened_In_Part(package, parts);
}
