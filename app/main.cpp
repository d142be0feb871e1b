// The program's entry: the standard-error filter, the developer log's reports sent to the log file,
// the application and its delegate, the files named on the command line (opened once launching is
// done; --developer turns developer mode on instead), launching, then the main loop until the user
// quits. What launching does once it is done waits for the first window to be painted. The font
// configuration is read on a worker from the start of the program's own set-up.
#include "app/application_delegate.h"
#include "app/startup.h"
#include "app/stderr_filter.h"
#include "core/developer_mode.h"
#include "diagnostics/developer_log_lines.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/text/font_configuration.h"
#include "platform/cf/base.h"
#include "platform/cf/string.h"

#include <vector>

// Runs before the program's other static set-up.
__attribute__((constructor(101))) static void startReadingFontConfiguration()
{
    platform::startReadingFontConfiguration();
}

int main(int argc, char** argv)
{
    KQSetConsoleWarningLevel();
    setPipe();
    platform::setDeveloperLogSink(Log_Developer_Report);
    {
        NSAutoreleasePool pool;
        LoadApplication();
        g_MSG_use_NSAlert = 0;
        KQCreate_NSApp_Delegate_CUSTOM();
    }
    NSAutoreleasePool pool;
    KQApplicationDelegate* delegate = KQApplicationDelegate::sharedDelegate();
    std::vector<CFRef<CFStringRef>> files;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == kDeveloperOption)
            KQSetDeveloperMode(true);
        else
            files.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(argv[i])));
    }
    delegate->handleOpenDocumentEvent(std::vector<CFStringRef>(files.begin(), files.end()));
    delegate->applicationWillFinishLaunching();
    dispatch_after_first_paint([delegate] { delegate->applicationDidFinishLaunching(); });
    NSApplication::sharedApplication()->run();
    return 0;
}
