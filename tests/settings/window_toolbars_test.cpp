// The toolbars made from the drawing delegate: the palette's default and allowed lists, its items,
// standard identifiers passed on to the toolbar, item lookup, and the tools its items choose.
#include "settings/window_toolbars.h"

#include "drawing/sketchwork/text_tool.h"
#include "drawing/sketchwork/tool_kit.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "settings/preferences_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const CFStringRef kDrawing = CFSTR("com.ostrell.toolbar.drawing");

std::string toolbarText(CFStringRef value)
{
    return value ? CFStringToUTF8(value) : std::string("(null)");
}

CFRef<CFStringRef> paletteItem(const std::string& name)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("com.ostrell.toolbar.drawing." + name));
}

class WindowToolbars : public ::testing::Test {
protected:
    ~WindowToolbars() override { window_->close(); }

    NSWindow* window_ = [] {
        auto* window = new NSWindow(NSMakeRect(100, 100, 500, 300),
                                    NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        window->setReleasedWhenClosed(true);
        return window;
    }();
};

TEST_F(WindowToolbars, TheDrawingPaletteShowsItsDefaultsWithSmallIconsOnly)
{
    ASSERT_EQ(Create_Window_Toolbar(window_->windowRef_(), kDrawing), noErr);
    NSToolbar* toolbar = window_->toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->displayMode(), NSToolbarDisplayModeIconOnly);
    EXPECT_EQ(toolbar->sizeMode(), NSToolbarSizeModeSmall);
    EXPECT_TRUE(toolbar->allowsUserCustomization());
    EXPECT_TRUE(toolbar->autosavesConfiguration());
    std::vector<std::string> shown;
    for (NSToolbarItem* item : toolbar->visibleItems())
        shown.push_back(toolbarText(item->itemIdentifier()));
    const std::string separator = "com.apple.hitoolbox.toolbar.separator";
    std::vector<std::string> expected;
    for (const char* name : {"show", "", "move", "delete", "", "color", "dash_length", "text_size", "", "text", "line",
                             "line_arrow", "pencil", "rectangle_border", "line_angle"})
        expected.push_back(*name ? toolbarText(paletteItem(name).get()) : separator);
    EXPECT_EQ(shown, expected);
    NSToolbarItem* pencil = toolbar->itemWithIdentifier(paletteItem("pencil").get());
    ASSERT_NE(pencil, nullptr);
    EXPECT_EQ(toolbarText(pencil->label()), "Pencil");
    EXPECT_EQ(toolbarText(pencil->toolTip()), "Draw on a movie using the pencil tool");
    EXPECT_EQ(HIToolbarItemGetCommandID(pencil), fourCC("tbpe"));
    EXPECT_NE(pencil->image(), nullptr);
    EXPECT_TRUE(toolbar->isAllowed(paletteItem("ellipse_fill").get()));
    EXPECT_TRUE(toolbar->isAllowed(kHIToolbarCustomizeIdentifier));
    EXPECT_FALSE(toolbar->isAllowed(CFSTR("com.ostrell.toolbar.drawing.angle")));
}

TEST_F(WindowToolbars, IdentifiersOutsideThePaletteArePassedOn)
{
    struct Case {
        CFStringRef identifier;
        OSStatus status;
    };
    const CFRef<CFStringRef> dashedEllipse = paletteItem("ellipse_border_dashed");
    for (const Case& c : {Case{kHIToolbarSpaceIdentifier, eventNotHandledErr},
                          Case{CFSTR("com.ostrell.toolbar.drawing.Pencil"), eventNotHandledErr},
                          Case{dashedEllipse.get(), noErr}}) {
        HIToolbarEvent event;
        event.kind = kEventToolbarCreateItemWithIdentifier;
        event.identifier = c.identifier;
        EXPECT_EQ(Drawing_Toolbar_Delegate(nullptr, &event, nullptr), c.status) << toolbarText(c.identifier);
        EXPECT_EQ(event.item != nullptr, c.status == noErr) << toolbarText(c.identifier);
        if (event.item)
            event.item->release();
    }
    // Attached, the toolbar makes the space item itself when the palette lists it.
    HIToolbarRef toolbar = nullptr;
    ASSERT_EQ(HIToolbarCreate(kDrawing, kHIToolbarIsConfigurable, &toolbar), noErr);
    std::ignore = InstallToolbarEventHandler(toolbar, Drawing_Toolbar_Delegate, toolbar);
    HIToolbarEvent space;
    space.kind = kEventToolbarCreateItemWithIdentifier;
    space.identifier = kHIToolbarSpaceIdentifier;
    EXPECT_EQ(SendToolbarEvent(toolbar, &space), eventNotHandledErr);
    toolbar->release();
}

TEST_F(WindowToolbars, ListsWithoutTheirParameterFail)
{
    for (UInt32 kind : {kEventToolbarGetDefaultIdentifiers, kEventToolbarGetAllowedIdentifiers,
                        kEventToolbarGetSelectableIdentifiers}) {
        HIToolbarEvent event;
        event.kind = kind;
        EXPECT_NE(Drawing_Toolbar_Delegate(nullptr, &event, nullptr), noErr) << kind;
    }
    HIToolbarEvent selectable;
    selectable.kind = kEventToolbarGetSelectableIdentifiers;
    const CFRef<CFMutableArrayRef> list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    selectable.identifiers = list.get();
    EXPECT_EQ(Drawing_Toolbar_Delegate(nullptr, &selectable, nullptr), noErr);
    EXPECT_EQ(CFArrayGetCount(list.get()), 13);
}

TEST_F(WindowToolbars, LookupFindsTheFirstItemOfTheIdentifier)
{
    std::vector<CFRef<NSToolbarItem*>> items;
    for (const char* name : {"line", "text", "line"}) {
        HIToolbarItemRef item = nullptr;
        ASSERT_EQ(Create_Toolbar_Item_Drawing(paletteItem(name).get(), nullptr, &item), noErr);
        items.push_back(CFRef<NSToolbarItem*>::adopt(item));
    }
    const CFRef<CFMutableArrayRef> list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    HIToolbarItemRef found = nullptr;
    EXPECT_EQ(GetToolbarItemFromArray(paletteItem("line").get(), list.get(), &found), 1);
    EXPECT_EQ(found, nullptr);
    for (const auto& item : items)
        CFArrayAppendValue(list.get(), item.get());
    EXPECT_EQ(GetToolbarItemFromArray(paletteItem("line").get(), list.get(), &found), noErr);
    EXPECT_EQ(found, items[0].get());
    EXPECT_EQ(GetToolbarItemFromArray(paletteItem("pencil").get(), list.get(), &found), 1);
    EXPECT_EQ(found, nullptr);

    ASSERT_EQ(Create_Window_Toolbar(window_->windowRef_(), kDrawing), noErr);
    EXPECT_EQ(GetToolbarItem(paletteItem("text").get(), window_->windowRef_(), &found), noErr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(toolbarText(found->label()), "Text");
}

TEST_F(WindowToolbars, ToolItemsChooseTheDrawingTool)
{
    ZBDrawingToolKit* kit = ZBDrawingToolKit::sharedDrawingToolKit();
    struct Case {
        const char* name;
        ZBDrawingTool* tool;
    };
    const Case cases[] = {
        {"line_zigzag_arrow", kit->lineTool()}, {"pencil", kit->splineTool()},   {"line_angle", kit->angleTool()},
        {"rectangle_fill", kit->rectangleTool()}, {"ellipse_border_dashed", kit->ellipseTool()},
        {"move", nullptr},
    };
    ASSERT_EQ(Create_Window_Toolbar(window_->windowRef_(), kDrawing), noErr);
    for (const Case& c : cases) {
        kit->setCurrentTool(kit->textTool());
        HIToolbarItemRef item = nullptr;
        ASSERT_EQ(Create_Toolbar_Item_Drawing(paletteItem(c.name).get(), nullptr, &item), noErr);
        const CFRef<NSToolbarItem*> held = CFRef<NSToolbarItem*>::adopt(item);
        window_->toolbar()->addItem(item);   // a customised palette
        EXPECT_TRUE(item->performClick()) << c.name;
        EXPECT_EQ(kit->currentTool(), c.tool) << c.name;
    }
    kit->setCurrentTool(nullptr);
}

}  // namespace
