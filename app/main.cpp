// The program's entry: the application, its first window, the run loop until the user quits.
#include "platform/appkit/application.h"
#include "platform/appkit/window.h"
#include "platform/cf/base.h"

namespace {

constexpr double kFirstWindowWidth = 800;
constexpr double kFirstWindowHeight = 600;

}  // namespace

int main()
{
    NSAutoreleasePool pool;
    NSApplication* application = NSApplication::sharedApplication();

    // The window is released when it closes; until then the layer keeps it.
    auto* window = new NSWindow(kFirstWindowWidth, kFirstWindowHeight);
    window->setTitle(CFSTR("Quillmatch"));
    window->makeKeyAndOrderFront();

    application->run();
    return 0;
}
