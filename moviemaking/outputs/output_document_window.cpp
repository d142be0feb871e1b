#include "output_document_window.h"

#include "core/text/translation.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

WindowRef Create_Output_Document_Window(const Rect& bounds, NSWindowDelegate* object, long baseType, long fullType,
                                        CFStringRef title)
{
    WindowRef window = nullptr;
    std::ignore = CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowResizableAttribute, &bounds, &window);
    NSWindow* host = NSWindow::fromWindowRef(window);
    if (!host)
        return nullptr;
    host->setDelegate(object);
    WINDOW_LIST_PRV__Add_Window(window, baseType, object, fullType);
    CFStringRef unique = CFStringCreateCopy(nullptr, KQTranslate(title, nullptr));
    Create_Unique_Window_Name(unique);
    std::ignore = SetWindowTitleWithCFString(window, unique);
    CFRelease(unique);
    return window;
}
