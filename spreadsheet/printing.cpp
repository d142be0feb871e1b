// The print command and its page loop.
#include "printing.h"

#include "spreadsheet/spread_sheet.h"
#include "core/window_types.h"
#include "core/console.h"
#include "core/event_pump.h"
#include "core/text/translation.h"
#include "platform/appkit/application.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"
#include "ui/command_targets.h"
#include "platform/toolbox/memory.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <string>

namespace {

const CFStringRef kPageFormatFile = CFSTR("GZ Prefs Printing");

// The kind of the window's type, which prints the pages of windows other than sheets.
WindowKind& kindOf(WindowRef window)
{
    return WINDOW__Kind(windowType_F(window));
}

// The pages first..last of a window that prints through its page printer.
OSStatus printPages(PMPrintSession session, WindowRef window, WindowKind& kind, UInt32 first, UInt32 last,
                    const PMRect& printRect, const PMRect& paper)
{
    OSStatus status = PMSessionBeginCGDocument(session);
    if (status != kPMNoError)
        return status;
    for (UInt32 page = first; page <= last; ++page) {
        if (PMSessionBeginPage(session) != kPMNoError)
            continue;
        CGContext* context = nullptr;
        std::ignore = PMSessionGetCGGraphicsContext(session, &context);
        if (context)
            kind.printPage(window, page, context, printRect, paper);
        std::ignore = PMSessionEndPage(session);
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

std::string titleOf(WindowRef window)
{
    CFStringRef title = nullptr;
    if (CopyWindowTitleAsCFString(window, &title) != noErr || !title)
        return {};
    const auto held = CFRef<CFStringRef>::adopt(title);
    return CFStringToUTF8(title);
}

// The translated text with "^0" replaced by the window's title.
std::string namingWindow(CFStringRef english, WindowRef window)
{
    std::string text = CFStringToUTF8(KQTranslate(english, CFSTR("print command")));
    if (const auto at = text.find("^0"); at != std::string::npos)
        text.replace(at, 2, titleOf(window));
    return text;
}

// The print command prints the front printable window, which need not be the window in front (a
// timeline does not print): the analyst is told which window will print first. True to print it.
bool printingThisWindowIsConfirmed(WindowRef printable)
{
    const WindowRef front = FrontWindow_NF();
    if (!front || front == printable)
        return true;
    platform::Alert alert;
    alert.messageText = namingWindow(CFSTR("\"^0\" cannot be printed."), front);
    alert.informativeText = namingWindow(CFSTR("The window \"^0\" behind it will be printed."), printable);
    alert.buttons = {CFStringToUTF8(KQTranslate(CFSTR("Print"), CFSTR("print command"))),
                     CFStringToUTF8(KQTranslate(CFSTR("Cancel"), CFSTR("print command")))};
    alert.style = platform::AlertStyle::informational;
    return platform::prompts().runAlert(alert) == 0;
}

}  // namespace

SInt32 Can_Window_Be_Printed(WindowRef window)
{
    return IsValidWindowPtr(window) && IsWindowVisible(window) && (SPREAD_SHEET_class__::of(window) || kindOf(window).printsPages()) ? 1 : 0;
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
        return kindOf(window).pageCount(window, print_rect);
    return sheet->c_Print_Error ? 0 : sheet->Get_Number_Of_Pages_To_Print(print_rect);
}

OSStatus Do_Print_Loop(PMPrintSession session)
{
    const WindowRef window = frontPrintableWindow();
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    WindowKind* kind = window ? &kindOf(window) : nullptr;
    WindowKind* printer = kind && kind->printsPages() ? kind : nullptr;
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
    const SInt32 pages = Get_Number_Of_Pages_To_Print(window, print_rect);
    if (pages <= 0 || (sheet && sheet->c_Print_Error))
        return -1;
    if (!sheet)
        return printPages(session, window, *printer, first, std::min<UInt32>(last, static_cast<UInt32>(pages)), print_rect, paper);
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
        std::ignore = PMSessionGetCGGraphicsContext(session, &context);
        sheet->c_Print_Context = context;
        sheet->PRINTING__Draw_page_for_Printer(static_cast<long>(n), print_rect, paper);
        sheet->c_Print_Context = nullptr;
        std::ignore = PMSessionEndPage(session);
    }
    return PMSessionEndDocument(session);
}

SInt32 Get_PageFormat_for_Printing(PMPrintSession session)
{
    Handle block = nullptr;
    long size = 0;
    if (Read_Handle_data_and_Handle_Size_in_Preferences(kPageFormatFile, block, size) != 0 || !block)
        return -1;
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(*block), size));
    DisposeHandle(block);
    return PMSessionSetFlattenedPageFormat(session, data.get()) == kPMNoError ? 0 : -1;
}

void DoMenu_Page_Setup()
{
    PMPrintSession session = nullptr;
    if (PMCreateSession(&session) != kPMNoError || !session) {
        Show_cStr("DoMenu_Page_Setup: no printing session", 1);
        return;
    }
    Get_PageFormat_for_Printing(session);
    Boolean accepted = false;
    CFDataRef flattened = nullptr;
    const OSStatus status = PMSessionPageSetupDialog(session, &accepted);
    if (status == kPMNoError && accepted && PMSessionCopyFlattenedPageFormat(session, &flattened) == kPMNoError) {
        const CFIndex length = CFDataGetLength(flattened);
        Handle block = NewHandle(length);
        if (block) {
            std::copy_n(CFDataGetBytePtr(flattened), length, *block);
            Save_Handle_data_and_Handle_Size_in_Preferences_as(kPageFormatFile, block, 0);
            DisposeHandle(block);
        }
        CFRelease(flattened);
    } else {
        Show_cStr(("DoMenu_Page_Setup: page format not changed, " + std::to_string(status == kPMNoError ? kPMCancel : status)).c_str(), 1);
    }
    std::ignore = PMRelease(session);
}

SInt32 g_PRINTING_now = 0;

SInt32 Display_Print_Dialog_and_PRINT()
{
    PMPrintSession session = nullptr;
    if (PMCreateSession(&session) != kPMNoError || !session) {
        Msg(reinterpret_cast<ConstStr255Param>("\x19" "Could not find a printer."));
        return 1;
    }
    Get_PageFormat_for_Printing(session);
    Boolean accepted = false;
    const SInt32 outer = g_PRINTING_now;
    g_PRINTING_now = 1;
    if (PMSetPageRange(session, 1, 9999) == kPMNoError && PMSessionPrintDialog(session, &accepted) == kPMNoError &&
        accepted)
        std::ignore = Do_Print_Loop(session);
    g_PRINTING_now = outer;
    std::ignore = PMRelease(session);
    return 0;
}

SInt32 Print_Preview()
{
    return 0;
}

void DoMenu_Do_Print()
{
    const WindowRef printable = frontPrintableWindow();
    if (!printable) {
        if (const WindowRef front = FrontWindow_NF())
            Msg(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(namingWindow(
                    CFSTR("\"^0\" cannot be printed: spreadsheets, matrices and movies print."), front))).get());
        return;
    }
    if (!printingThisWindowIsConfirmed(printable))
        return;
    Display_Print_Dialog_and_PRINT();
    NSApplication::sharedApplication()->activateIgnoringOtherApps(true);
    core::programSwitchedIn();
}
