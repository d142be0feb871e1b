// Printing the front printable window: the print dialog, then the window's pages drawn one by one
// into the printing system's page contexts. Spreadsheet windows draw their own pages; the windows
// of other types print through their type's kind (WindowKind::printsPages, printPage, pageCount).
// Main thread only.
#pragma once

#include "platform/appkit/printing.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// "Page setup...": the page setup dialog on the stored page format; an accepted format is stored in
// the preferences file "GZ Prefs Printing" for every later print and page setup.
void DoMenu_Page_Setup();
// Gives the session the stored page format when there is a readable one (else the session keeps
// its printer's default). 0, or -1 when none was applied.
SInt32 Get_PageFormat_for_Printing(PMPrintSession session);

// 1 for a visible window of a printable type, else 0.
SInt32 Can_Window_Be_Printed(WindowRef window);
// Non-zero while the print dialog or the print loop runs; the focus events of the older windows
// are ignored meanwhile.
extern SInt32 g_PRINTING_now;

// "Print...": the print dialog and the pages of the front printable window; nothing without one.
void DoMenu_Do_Print();
// The print dialog and, when it is accepted, the print loop. 0; 1 when no print session was made
// ("Could not find a printer.").
SInt32 Display_Print_Dialog_and_PRINT();
// "Print preview...": does nothing. 0.
SInt32 Print_Preview();
// The pages of the front printable window within the session's range. 0; -1 when there is no
// printable window, no page or the window's printing was cancelled; else the first error of the
// printing system.
[[nodiscard]] OSStatus Do_Print_Loop(PMPrintSession session);
// The pages the window prints in the print rectangle.
SInt32 Get_Number_Of_Pages_To_Print(WindowRef window, const PMRect& print_rect);
// The paper inset by min(height, width) / 18 on every side, each edge kept inside the page.
PMRect Get_Adjusted_Printer_PAGE_rect(const PMRect& page, const PMRect& paper);
