#include "app/developer_reports.h"

#include "codewindow/legacy/log_window.h"
#include "objects/front_windows_report.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"

void DEVELOPER__Show_Front_Sheet_and_Organiser_Report()
{
    const std::string report = DEVELOPER__Front_Sheet_and_Organiser_Report();
    NSTextView* text = nullptr;
    WindowRef window = Create_LOG_Window_with_Name_and_txObject(CFSTR("Front sheet and organiser"), false, text);
    if (!window)
        return;
    text->setString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(report)).get());
    NSWindow::fromWindowRef(window)->makeKeyAndOrderFront();
}
