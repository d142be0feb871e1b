// The program's entry: the standard-error filter, the application and its delegate, launching,
// then the main loop until the user quits.
#include "app/application_delegate.h"
#include "app/startup.h"
#include "app/stderr_filter.h"
#include "platform/appkit/application.h"
#include "platform/appkit/main_queue.h"
#include "platform/cf/base.h"

int main()
{
    KQSetConsoleWarningLevel();
    setPipe();
    {
        NSAutoreleasePool pool;
        LoadApplication();
        g_MSG_use_NSAlert = 0;
        KQCreate_NSApp_Delegate_CUSTOM();
    }
    NSAutoreleasePool pool;
    KQApplicationDelegate* delegate = KQApplicationDelegate::sharedDelegate();
    delegate->applicationWillFinishLaunching();
    dispatch_async_main([delegate] { delegate->applicationDidFinishLaunching(); });
    NSApplication::sharedApplication()->run();
    return 0;
}
