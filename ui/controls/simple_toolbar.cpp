#include "ui/controls/simple_toolbar.h"

#include <cstdio>

namespace {

bool failed(OSStatus status, const char* what)
{
    if (status != noErr)
        std::fprintf(stderr, "%s err=%d\n", what, static_cast<int>(status));
    return status != noErr;
}

void reportMissing(const void* value, const char* what)
{
    if (!value)
        std::fprintf(stderr, "GUI__InstallSimpleToolbar: no %s\n", what);
}

}  // namespace

void GUI__InstallSimpleToolbar(WindowRef window, HIToolbarEventHandler handler, CFStringRef identifier, void* userData)
{
    reportMissing(window, "window");
    reportMissing(reinterpret_cast<const void*>(handler), "toolbar event handler");
    reportMissing(identifier, "toolbar identifier");
    HIToolbarRef toolbar = nullptr;
    if (failed(HIToolbarCreate(identifier, kHIToolbarNoAttributes, &toolbar), "Unable to install toolbar"))
        return;
    const auto held = CFRef<NSToolbar*>::adopt(toolbar);
    if (failed(InstallToolbarEventHandler(toolbar, handler, userData ? userData : toolbar),
               "Error in installing toolbar event handler"))
        return;
    if (failed(SetWindowToolbar(window, toolbar), "Error in setting the window toolbar"))
        return;
    failed(ShowHideWindowToolbar(window, true, false), "Error in showing the window toolbar");
}

void HIToolbarItemSetLabel_translate(HIToolbarItemRef item, CFStringRef label)
{
    if (!item || !label)
        std::fprintf(stderr, "HIToolbarItemSetLabel_translate: no %s\n", item ? "label" : "item");
    failed(HIToolbarItemSetLabel(item, label), "Unable to set the toolbar item label");
}

void HIToolbarItemSetHelpText_translate(HIToolbarItemRef item, CFStringRef shortText, CFStringRef longText)
{
    if (!item)
        std::fprintf(stderr, "HIToolbarItemSetHelpText_translate: no item\n");
    failed(HIToolbarItemSetHelpText(item, shortText, longText), "Unable to set the toolbar item help text");
}
