// A plain toolbar installed on a Carbon-style window from a handler's identifiers and items.
#include "ui/controls/simple_toolbar.h"

#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<void*> g_contexts;

OSStatus twoItems(void*, HIToolbarEvent* event, void* context)
{
    g_contexts.push_back(context);
    if (event->kind == kEventToolbarGetDefaultIdentifiers) {
        for (CFStringRef identifier : {CFSTR("one"), CFSTR("two")})
            CFArrayAppendValue(event->identifiers, identifier);
        return noErr;
    }
    if (event->kind != kEventToolbarCreateItemWithIdentifier)
        return eventNotHandledErr;
    HIToolbarItemRef item = nullptr;
    std::ignore = HIToolbarItemCreate(event->identifier, kHIToolbarItemNoAttributes, &item);
    HIToolbarItemSetLabel_translate(item, event->identifier);
    HIToolbarItemSetHelpText_translate(item, CFSTR("help"), nullptr);
    const OSStatus status = SetToolbarEventItem(event, item);
    item->release();
    return status;
}

}  // namespace

TEST(SimpleToolbar, TheHandlersItemsShowAtOnceOnAToolbarThatIsNeitherConfigurableNorSaved)
{
    const Rect bounds{100, 100, 300, 400};
    WindowRef window = nullptr;
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
    int data = 0;
    for (void* userData : {static_cast<void*>(&data), static_cast<void*>(nullptr)}) {
        g_contexts.clear();
        GUI__InstallSimpleToolbar(window, twoItems, CFSTR("com.ostrell.testToolbar"), userData);
        ASSERT_TRUE(IsWindowToolbarVisible(window));
        HIToolbarRef toolbar = nullptr;
        ASSERT_EQ(GetWindowToolbar(window, &toolbar), noErr);
        EXPECT_EQ(HIToolbarGetAttributes(toolbar), kHIToolbarNoAttributes);
        ASSERT_FALSE(g_contexts.empty());
        EXPECT_EQ(g_contexts.front(), userData ? userData : static_cast<void*>(toolbar));
        CFArrayRef items = nullptr;
        ASSERT_EQ(HIToolbarCopyItems(toolbar, &items), noErr);
        ASSERT_EQ(CFArrayGetCount(items), 2);
        auto* second = static_cast<NSToolbarItem*>(const_cast<void*>(CFArrayGetValueAtIndex(items, 1)));
        EXPECT_TRUE(CFEqual(second->label(), CFSTR("two")));
        EXPECT_TRUE(CFEqual(second->toolTip(), CFSTR("help")));
        CFRelease(items);
    }
    GUI__InstallSimpleToolbar(nullptr, twoItems, CFSTR("com.ostrell.testToolbar"), nullptr);   // reported only
    DisposeWindow(window);
}
