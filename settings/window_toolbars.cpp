#include "settings/window_toolbars.h"

#include "core/console.h"
#include "core/error_log.h"
#include "drawing/sketchwork/tool_kit.h"
#include "platform/appkit/views/window.h"
#include "settings/preferences_controls.h"
#include "ui/icon_registry.h"
#include "ui/dialogs/messages.h"

#include <optional>
#include <string>

namespace {

constexpr OSType kIconCreator = fourCC("TbDr");
const char* const kDrawingPrefix = "com.ostrell.toolbar.drawing.";

using Slot = ZBDrawingToolKit::Slot;

struct DrawingItem {
    const char* name;
    const char* label;
    const char* help;
    const char* icon;   // the delete item's artwork stands in for the system trash icon
    OSType command;
    std::optional<Slot> tool;   // the tool a click chooses; move chooses none
};

const DrawingItem kPaletteItems[] = {
    {"show", "Show", "Show and hide drawn items", "Show.icns", fourCC("tbsh"), {}},
    {"move", "Move", "Select and move drawn items", "Move.icns", fourCC("tbmv"), {}},
    {"delete", "Delete", "Delete all drawn items", "Trash.icns", fourCC("tbde"), {}},
    {"color", "Color", "Select the color to be used by the drawing tools", "Color.icns", fourCC("tbco"), {}},
    {"text", "Text", "Draw text on a movie", "Text.icns", fourCC("tbte"), Slot::text},
    {"text_size", "Text Size", "Change the size for text drawn using the text tool", "Text_Size.icns", fourCC("tbts"), {}},
    {"line", "Line", "Draw a line on a movie", "Line.icns", fourCC("tbli"), Slot::line},
    {"line_dashed", "Dashed Line", "Draw a dashed line on a movie", "Dashed_Line.icns", fourCC("tbdl"), Slot::line},
    {"line_arrow", "Arrow Line", "Draw an arrow line on a movie", "Arrow_Line.icns", fourCC("tbal"), Slot::line},
    {"line_zigzag_arrow", "Zigzag Arrow Line", "Draw a Zigzag arrow line on a movie", "zal.icns", fourCC("tzal"), Slot::line},
    {"pencil", "Pencil", "Draw on a movie using the pencil tool", "Pencil.icns", fourCC("tbpe"), Slot::spline},
    {"line_angle", "Line Angle", "Draw 2 lines that show the angle between them", "Line_Angle.icns", fourCC("tbla"), Slot::angle},
    {"rectangle_border", "Rectangle Border", "Draw a rectangle border on a movie", "Rectangle_Border.icns", fourCC("tbrb"),
     Slot::rectangle},
    {"rectangle_fill", "Rectangle Fill", "Draw a solid (filled) rectangle on a movie", "Rectangle_Fill.icns", fourCC("tbrf"),
     Slot::rectangle},
    {"ellipse_border", "Ellipse Border", "Draw an ellipse border on a movie", "Ellipse_Border.icns", fourCC("tbeb"),
     Slot::ellipse},
    {"ellipse_border_dashed", "Ellipse Border Dashed", "Draw a dashed ellipse border on a movie",
     "Ellipse_Border_Dashed.icns", fourCC("tebd"), Slot::ellipse},
    {"ellipse_fill", "Ellipse Fill", "Draw a solid (filled) ellipse on a movie", "Ellipse_Fill.icns", fourCC("tbef"),
     Slot::ellipse},
    {"dash_length", "Dashed Length", "Change the length of the dashes for drawing tools", "Dashed_Length.icns",
     fourCC("tdle"), {}},
};

const char* const kSeparator = "com.apple.hitoolbox.toolbar.separator";
const char* const kDefaultIdentifiers[] = {"show",  "",     "move", "delete",    "",     "color", "dash_length", "text_size",
                                           "",      "text", "line", "line_arrow", "pencil", "rectangle_border", "line_angle"};
const char* const kAllowedIdentifiers[] = {"show",
                                           "move",
                                           "delete",
                                           "color",
                                           "text",
                                           "text_size",
                                           "line",
                                           "line_dashed",
                                           "line_arrow",
                                           "line_zigzag_arrow",
                                           "pencil",
                                           "line_angle",
                                           "rectangle_border",
                                           "rectangle_fill",
                                           "ellipse_border",
                                           "ellipse_border_dashed",
                                           "ellipse_fill",
                                           "dash_length",
                                           "com.apple.hitoolbox.toolbar.flexiblespace",
                                           kSeparator,
                                           "com.apple.hitoolbox.toolbar.space",
                                           "com.apple.hitoolbox.toolbar.customize"};
const char* const kSelectableIdentifiers[] = {"move",           "text",
                                              "line",           "line_dashed",
                                              "line_arrow",     "line_zigzag_arrow",
                                              "pencil",         "line_angle",
                                              "rectangle_border", "rectangle_fill",
                                              "ellipse_border", "ellipse_border_dashed",
                                              "ellipse_fill"};

CFRef<CFStringRef> text(const std::string& value)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(value));
}

// A palette name, "" for a separator, or a full standard identifier.
CFRef<CFStringRef> paletteIdentifier(const std::string& name)
{
    if (name.empty())
        return text(kSeparator);
    return text(name.rfind("com.apple.", 0) == 0 ? name : kDrawingPrefix + name);
}

template <std::size_t N>
void appendIdentifiers(CFMutableArrayRef list, const char* const (&names)[N])
{
    for (const char* name : names)
        CFArrayAppendValue(list, paletteIdentifier(name).get());
}

const DrawingItem* itemOf(CFStringRef identifier)
{
    const std::string wanted = CFStringToUTF8(identifier);
    for (const DrawingItem& item : kPaletteItems)
        if (wanted == kDrawingPrefix + std::string(item.name))
            return &item;
    return nullptr;
}

const DrawingItem* itemOf(MenuCommand command)
{
    for (const DrawingItem& item : kPaletteItems)
        if (item.command == command)
            return &item;
    return nullptr;
}

void report(const char* message, const char* log)
{
    if (message)
        Msg(text(message).get());
    Bug(text(log).get());
}

// The console line and its developer log line.
void consoleAndLog(const char* line)
{
    Show_(line, 1);
    Bug(text(line).get());
}

OSStatus appendList(HIToolbarEvent* event, const char* message, const char* log, void (*append)(CFMutableArrayRef))
{
    if (!event->identifiers) {
        if (message)
            report(message, log);
        else
            consoleAndLog(log);
        return eventParameterNotFoundErr;
    }
    append(event->identifiers);
    return noErr;
}

OSStatus createItem(HIToolbarEvent* event)
{
    if (!event->identifier) {
        report("Could create toolbar item 000",
               "Error getting event parameter kEventParamToolbarItemIdentifier while creating toolbar item");
        return eventParameterNotFoundErr;
    }
    Show_(event->identifier, 1);
    HIToolbarItemRef item = nullptr;
    const OSStatus status = Create_Toolbar_Item_Drawing(event->identifier, event->configurationData, &item);
    const CFRef<NSToolbarItem*> made = CFRef<NSToolbarItem*>::adopt(item);
    if (status == eventNotHandledErr)
        return eventNotHandledErr;
    if (status != noErr) {
        report("Could create toolbar item 002", "Error creating toolbar item with Create_Toolbar_Item_Drawing");
        return status;
    }
    if (!made) {
        report("Could create toolbar item 003", "Error creating the toolbar item, item == 0!");
        return noErr;
    }
    if (const OSStatus set = SetToolbarEventItem(event, made.get()); set != noErr) {
        report("Could create toolbar item 004", "Error setting event parameter kEventParamToolbarItem while creating toolbar item");
        return set;
    }
    return noErr;
}

OSStatus createItemFromDrag(HIToolbarEvent* event)
{
    if (!event->drag) {
        report("Could create toolbar item 005",
               "Error getting event parameter kEventParamDragRef while creating toolbar item from drag");
        return eventParameterNotFoundErr;
    }
    report("Could create toolbar item 006", "Error creating the toolbar item from drag, returned 0!");
    return noErr;
}

void setIcon(HIToolbarItemRef item, const DrawingItem& spec)
{
    if (spec.command == fourCC("tzal"))
        Show_("Registering zigzag arrow line", 1);
    GUI__RegisterIcon(kIconCreator, spec.command, spec.icon);
    if (IconRef icon = GetIconRef(kIconCreator, spec.command))
        std::ignore = HIToolbarItemSetImage(item, icon);
}

// Steps 2 to 8 of attaching: the toolbar made, its delegate installed, attached and shown.
OSStatus attach(WindowRef window, CFStringRef identifier, HIToolbarEventHandler delegate, bool show, bool animate,
                HIToolbarRef* made)
{
    HIToolbarRef toolbar = nullptr;
    if (const OSStatus status = HIToolbarCreate(identifier, kHIToolbarAutoSavesConfig | kHIToolbarIsConfigurable, &toolbar);
        status != noErr) {
        report("Could not Create the toolbar", "Could not create the HIToolbarRef from the unique type");
        return status;
    }
    const CFRef<NSToolbar*> held = CFRef<NSToolbar*>::adopt(toolbar);
    if (const OSStatus status = InstallToolbarEventHandler(toolbar, delegate, toolbar); status != noErr) {
        report("Could not Create the toolbar", "Could not install the event handler for the toolbar");
        return status;
    }
    HIToolbarSetCommandHandler(toolbar, Drawing_Toolbar_Command);
    OSStatus status = SetWindowToolbar(window, toolbar);
    if (status == noErr)
        status = ShowHideWindowToolbar(window, show, animate);
    if (status != noErr) {
        report("Could not set the toolbar on the window", "Could not set the toolbar on the window");
        return status;
    }
    if (HIToolbarSetDisplayMode(toolbar, kHIToolbarDisplayModeIconOnly) != noErr)
        consoleAndLog("Could not change the toolbar to icon only mode");
    if (HIToolbarSetDisplaySize(toolbar, kHIToolbarDisplaySizeSmall) != noErr)
        consoleAndLog("Could not change the toolbar to small size mode");
    if (made)
        *made = toolbar;
    return noErr;
}

void appendDefaults(CFMutableArrayRef list) { appendIdentifiers(list, kDefaultIdentifiers); }
void appendAllowed(CFMutableArrayRef list) { appendIdentifiers(list, kAllowedIdentifiers); }
void appendSelectable(CFMutableArrayRef list) { appendIdentifiers(list, kSelectableIdentifiers); }

}  // namespace

OSStatus Drawing_Toolbar_Delegate(void*, HIToolbarEvent* event, void*)
{
    if (!event)
        return eventNotHandledErr;
    switch (event->kind) {
    case kEventToolbarGetDefaultIdentifiers:
        return appendList(event, "Could not create toolbar",
                          "Error getting event parameter while getting the default identifiers", appendDefaults);
    case kEventToolbarGetAllowedIdentifiers:
        return appendList(event, "Could not create toolbar",
                          "Error getting event parameter while getting the allowed identifiers", appendAllowed);
    case kEventToolbarGetSelectableIdentifiers:
        return appendList(event, nullptr, "Could not get event parameter while getting selectable items", appendSelectable);
    case kEventToolbarCreateItemWithIdentifier:
        return createItem(event);
    case kEventToolbarCreateItemFromDrag:
        return createItemFromDrag(event);
    default:
        return eventNotHandledErr;
    }
}

OSStatus Toolbar_Delegate(void* handlerCall, HIToolbarEvent* event, void* context)
{
    return Drawing_Toolbar_Delegate(handlerCall, event, context);
}

OSStatus Create_Window_Toolbar(WindowRef window, CFStringRef identifier)
{
    Show_("Attaching toolbar to window", 1);
    return attach(window, identifier, Drawing_Toolbar_Delegate, true, false, nullptr);
}

OSStatus Create_Toolbar_Item_Drawing(CFStringRef identifier, CFTypeRef, HIToolbarItemRef* item)
{
    const DrawingItem* spec = identifier ? itemOf(identifier) : nullptr;
    HIToolbarItemRef made = nullptr;
    if (const OSStatus status = HIToolbarItemCreate(identifier, kHIToolbarItemNoAttributes, &made); status != noErr) {
        report("Could create toolbar item 008", "Error creating HIToolbatItemRef item");
        return status;
    }
    if (!made) {
        report("Could create toolbar item 009", "Error item == 0!");
        return noErr;
    }
    CFRef<NSToolbarItem*> held = CFRef<NSToolbarItem*>::adopt(made);
    if (!spec)
        return eventNotHandledErr;
    setIcon(made, *spec);
    if (HIToolbarItemSetLabel(made, text(spec->label).get()) != noErr)
        consoleAndLog("Could not set toolbar item label");
    std::ignore = HIToolbarItemSetHelpText(made, text(spec->help).get(), nullptr);
    if (HIToolbarItemSetCommandID(made, spec->command) != noErr)
        consoleAndLog("Could not set toolbar item command");
    *item = held.release();
    return noErr;
}

OSStatus GetToolbarItem(CFStringRef identifier, WindowRef control, HIToolbarItemRef* item)
{
    if (!control || !NSWindow::fromWindowRef(control)) {
        consoleAndLog("Could not obtain window in GetToolbarItem");
        return noErr;
    }
    HIToolbarRef toolbar = nullptr;
    if (const OSStatus status = GetWindowToolbar(control, &toolbar); status != noErr) {
        consoleAndLog("Could not obtain toolbar in GetToolbarItem");
        return status;
    }
    CFArrayRef items = nullptr;
    if (const OSStatus status = HIToolbarCopyItems(toolbar, &items); status != noErr) {
        consoleAndLog("Could not obtain toolbar items in GetToolbarItem");
        return status;
    }
    const CFRef<CFArrayRef> held = CFRef<CFArrayRef>::adopt(items);
    return GetToolbarItemFromArray(identifier, items, item);
}

OSStatus GetToolbarItemFromArray(CFStringRef identifier, CFArrayRef items, HIToolbarItemRef* item)
{
    *item = nullptr;
    const CFIndex count = items ? CFArrayGetCount(items) : 0;
    for (CFIndex i = 0; i < count; ++i) {
        auto* candidate = static_cast<HIToolbarItemRef>(const_cast<void*>(CFArrayGetValueAtIndex(items, i)));
        CFStringRef copied = nullptr;
        std::ignore = HIToolbarItemCopyIdentifier(candidate, &copied);
        const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(copied);
        if (name && identifier && CFEqual(name.get(), identifier)) {
            *item = candidate;
            return noErr;
        }
    }
    return 1;
}

void Drawing_Toolbar_Command(MenuCommand command)
{
    const DrawingItem* spec = itemOf(command);
    if (!spec)
        return;
    ZBDrawingToolKit* kit = ZBDrawingToolKit::sharedDrawingToolKit();
    if (spec->tool)
        kit->setCurrentTool(kit->tool(*spec->tool));
    else if (spec->command == fourCC("tbmv"))
        kit->setCurrentTool(nullptr);
}

qmchToolbar::qmchToolbar(CFStringRef identifier, WindowRef window)
{
    attach(window, identifier, delegate, showFlags[0], showFlags[1], &toolbar);
}
