// The print command and its page loop.
#include "printing.h"

#include "spreadsheet/spread_sheet.h"
#include "core/window_types.h"
#include "ui/messages.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <map>

namespace {

std::map<SInt32, PagePrinter>& pagePrinters()
{
    static auto* printers = new std::map<SInt32, PagePrinter>;
    return *printers;
}

PagePrinter pagePrinterOf(WindowRef window)
{
    const auto found = pagePrinters().find(windowType_F(window));
    return found == pagePrinters().end() ? nullptr : found->second;
}

// The one page of a window that prints through its page printer.
OSStatus printOnePage(PMPrintSession session, WindowRef window, PagePrinter printer, const PMRect& printRect, const PMRect& paper)
{
    OSStatus status = PMSessionBeginCGDocument(session);
    if (status != kPMNoError)
        return status;
    if (PMSessionBeginPage(session) == kPMNoError) {
        CGContext* context = nullptr;
        PMSessionGetCGGraphicsContext(session, &context);
        if (context)
            printer(window, context, printRect, paper);
        PMSessionEndPage(session);
    }
    return PMSessionEndDocument(session);
}

WindowRef frontPrintableWindow()
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (Can_Window_Be_Printed(window))
            return window;
    }
    return nullptr;
}

}  // namespace

void registerPagePrinter(SInt32 windowType, PagePrinter printer)
{
    pagePrinters()[windowType] = printer;
}

SInt32 Can_Window_Be_Printed(WindowRef window)
{
    return IsValidWindowPtr(window) && IsWindowVisible(window) && (SPREAD_SHEET_class__::of(window) || pagePrinterOf(window)) ? 1 : 0;
}

PMRect Get_Adjusted_Printer_PAGE_rect(const PMRect& page, const PMRect& paper)
{
    const double m = std::min(paper.bottom - paper.top, paper.right - paper.left) / 18.0;
    return {std::max(page.top, paper.top + m), std::max(page.left, paper.left + m),
            std::min(page.bottom, paper.bottom - m), std::min(page.right, paper.right - m)};
}

SInt32 Get_Number_Of_Pages_To_Print(WindowRef window, const PMRect& print_rect)
{
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    if (!sheet)
        return 1;
    return sheet->c_Print_Error ? 0 : sheet->Get_Number_Of_Pages_To_Print(print_rect);
}

OSStatus Do_Print_Loop(PMPrintSession session)
{
    const WindowRef window = frontPrintableWindow();
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    const PagePrinter printer = window ? pagePrinterOf(window) : nullptr;
    if (!sheet && !printer)
        return -1;
    if (sheet)
        sheet->c_Print_Error = 0;
    PMRect paper{}, page{};
    UInt32 first = 1, last = 1;
    OSStatus status = PMGetAdjustedPaperRect(session, &paper);
    if (status == kPMNoError)
        status = PMGetAdjustedPageRect(session, &page);
    if (status == kPMNoError)
        status = PMGetFirstPage(session, &first);
    if (status == kPMNoError)
        status = PMGetLastPage(session, &last);
    if (status != kPMNoError)
        return status;
    const PMRect print_rect = Get_Adjusted_Printer_PAGE_rect(page, paper);
    if (!sheet)
        return printOnePage(session, window, printer, print_rect, paper);
    const SInt32 pages = Get_Number_Of_Pages_To_Print(window, print_rect);
    if (pages <= 0 || sheet->c_Print_Error)
        return -1;
    status = PMSessionBeginCGDocument(session);
    if (status != kPMNoError)
        return status;
    last = std::min<UInt32>(last, static_cast<UInt32>(pages));
    for (UInt32 n = first; n <= last; ++n) {
        if (!SPREAD_SHEET_class__::of(window) || sheet->c_Print_Error)
            break;
        if (PMSessionBeginPage(session) != kPMNoError)
            continue;
        CGContextRef context = nullptr;
        PMSessionGetCGGraphicsContext(session, &context);
        sheet->c_Print_Context = context;
        sheet->PRINTING__Draw_page_for_Printer(static_cast<long>(n), print_rect, paper);
        sheet->c_Print_Context = nullptr;
        PMSessionEndPage(session);
    }
    return PMSessionEndDocument(session);
}

SInt32 Display_Print_Dialog_and_PRINT()
{
    PMPrintSession session = nullptr;
    if (PMCreateSession(&session) != kPMNoError || !session) {
        Msg(reinterpret_cast<ConstStr255Param>("\x19" "Could not find a printer."));
        return 1;
    }
    Boolean accepted = false;
    if (PMSetPageRange(session, 1, 9999) == kPMNoError && PMSessionPrintDialog(session, &accepted) == kPMNoError &&
        accepted)
        Do_Print_Loop(session);
    PMRelease(session);
    return 0;
}

void DoMenu_Do_Print()
{
    if (!frontPrintableWindow())
        return;
    Display_Print_Dialog_and_PRINT();
}
