#include "platform/appkit/controls/carbon_toolbar.h"

#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"

#include <vector>

const CFStringRef kHIToolbarSeparatorIdentifier = CFSTR("com.apple.hitoolbox.toolbar.separator");
const CFStringRef kHIToolbarSpaceIdentifier = CFSTR("com.apple.hitoolbox.toolbar.space");
const CFStringRef kHIToolbarFlexibleSpaceIdentifier = CFSTR("com.apple.hitoolbox.toolbar.flexiblespace");
const CFStringRef kHIToolbarCustomizeIdentifier = CFSTR("com.apple.hitoolbox.toolbar.customize");
const CFStringRef kHIToolbarPrintItemIdentifier = CFSTR("com.apple.hitoolbox.toolbar.print");
const CFStringRef kHIToolbarFontsItemIdentifier = CFSTR("com.apple.hitoolbox.toolbar.fonts");

namespace {

const char kToolbarKey = 0;
const CFStringRef kCommandAction = CFSTR("toolbarItemCommand:");

class HIToolbar;

class HIToolbarItem final : public NSToolbarItem {
public:
    using NSToolbarItem::NSToolbarItem;
    MenuCommand command = 0;
};

// Hands a clicked item's command to its toolbar's command handler.
class CommandSender final : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x54424353; }   // 'TBCS'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
};

CommandSender& commandSender()
{
    static CommandSender* const sender = new CommandSender;   // lives for the whole run
    return *sender;
}

class HIToolbar final : public NSToolbar {
public:
    HIToolbar(CFStringRef identifier, OptionBits attributes) : NSToolbar(identifier), attributes(attributes)
    {
        setAllowsUserCustomization(attributes & kHIToolbarIsConfigurable);
        setAutosavesConfiguration(attributes & kHIToolbarAutoSavesConfig);
    }
    OptionBits attributes;
    HIToolbarEventHandler handler = nullptr;
    void* context = nullptr;
    std::function<void(MenuCommand)> commandHandler;
    bool built = false;
};

HIToolbar* carbonToolbar(HIToolbarRef toolbar)
{
    return dynamic_cast<HIToolbar*>(toolbar);
}

bool CommandSender::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    auto* item = dynamic_cast<HIToolbarItem*>(sender);
    if (!CFEqual(action, kCommandAction) || !item)
        return false;
    HIToolbar* toolbar = carbonToolbar(item->toolbar());
    if (toolbar && toolbar->commandHandler)
        toolbar->commandHandler(item->command);
    return true;
}

bool isStandard(CFStringRef identifier)
{
    for (CFStringRef standard : {kHIToolbarSeparatorIdentifier, kHIToolbarSpaceIdentifier, kHIToolbarFlexibleSpaceIdentifier,
                                 kHIToolbarCustomizeIdentifier, kHIToolbarPrintItemIdentifier, kHIToolbarFontsItemIdentifier})
        if (CFEqual(identifier, standard))
            return true;
    return false;
}

// The toolbar's own item of a standard identifier: separators and spaces draw as such.
CFRef<NSToolbarItem*> standardItem(CFStringRef identifier)
{
    HIToolbarItemRef item = nullptr;
    std::ignore = HIToolbarItemCreate(identifier, kHIToolbarItemNoAttributes, &item);
    return CFRef<NSToolbarItem*>::adopt(item);
}

std::vector<CFRef<CFStringRef>> identifierList(HIToolbar* toolbar, UInt32 kind)
{
    const CFRef<CFMutableArrayRef> list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    HIToolbarEvent event;
    event.kind = kind;
    event.identifiers = list.get();
    std::vector<CFRef<CFStringRef>> identifiers;
    if (SendToolbarEvent(toolbar, &event) != noErr)
        return identifiers;
    for (CFIndex i = 0; i < CFArrayGetCount(list.get()); ++i)
        identifiers.push_back(CFRef<CFStringRef>::retain(static_cast<CFStringRef>(CFArrayGetValueAtIndex(list.get(), i))));
    return identifiers;
}

CFRef<NSToolbarItem*> itemOf(HIToolbar* toolbar, CFStringRef identifier)
{
    HIToolbarEvent event;
    event.kind = kEventToolbarCreateItemWithIdentifier;
    event.identifier = identifier;
    const OSStatus status = SendToolbarEvent(toolbar, &event);
    CFRef<NSToolbarItem*> item = CFRef<NSToolbarItem*>::adopt(event.item);
    if (status == eventNotHandledErr && isStandard(identifier))
        return standardItem(identifier);
    return status == noErr ? item : CFRef<NSToolbarItem*>();
}

void build(HIToolbar* toolbar)
{
    if (toolbar->built)
        return;
    toolbar->built = true;
    const std::vector<CFRef<CFStringRef>> allowedList = identifierList(toolbar, kEventToolbarGetAllowedIdentifiers);
    std::vector<CFStringRef> allowed;
    for (const auto& identifier : allowedList)
        allowed.push_back(identifier.get());
    toolbar->setAllowedItemIdentifiers(allowed);
    for (const auto& identifier : identifierList(toolbar, kEventToolbarGetDefaultIdentifiers))
        if (const CFRef<NSToolbarItem*> item = itemOf(toolbar, identifier.get()))
            toolbar->addItem(item.get());
}

}  // namespace

OSStatus SetToolbarEventItem(HIToolbarEvent* event, HIToolbarItemRef item)
{
    if (!event || !event->takesItem)
        return eventParameterNotFoundErr;
    if (item)
        item->retain();
    if (event->item)
        event->item->release();
    event->item = item;
    return noErr;
}

OSStatus HIToolbarCreate(CFStringRef identifier, OptionBits attributes, HIToolbarRef* toolbar)
{
    if (!identifier || !toolbar)
        return paramErr;
    *toolbar = new HIToolbar(identifier, attributes);
    return noErr;
}

OptionBits HIToolbarGetAttributes(HIToolbarRef toolbar)
{
    HIToolbar* carbon = carbonToolbar(toolbar);
    return carbon ? carbon->attributes : kHIToolbarNoAttributes;
}

OSStatus InstallToolbarEventHandler(HIToolbarRef toolbar, HIToolbarEventHandler handler, void* context)
{
    HIToolbar* carbon = carbonToolbar(toolbar);
    if (!carbon || !handler)
        return paramErr;
    carbon->handler = handler;
    carbon->context = context;
    return noErr;
}

void HIToolbarSetCommandHandler(HIToolbarRef toolbar, std::function<void(MenuCommand)> handler)
{
    if (HIToolbar* carbon = carbonToolbar(toolbar))
        carbon->commandHandler = std::move(handler);
}

OSStatus SendToolbarEvent(HIToolbarRef toolbar, HIToolbarEvent* event)
{
    HIToolbar* carbon = carbonToolbar(toolbar);
    if (!carbon || !carbon->handler)
        return eventNotHandledErr;
    return carbon->handler(nullptr, event, carbon->context);
}

OSStatus HIToolbarSetDisplayMode(HIToolbarRef toolbar, HIToolbarDisplayMode mode)
{
    if (!toolbar || mode > kHIToolbarDisplayModeLabelOnly)
        return paramErr;
    toolbar->setDisplayMode(static_cast<NSToolbarDisplayMode>(mode));
    return noErr;
}

OSStatus HIToolbarSetDisplaySize(HIToolbarRef toolbar, HIToolbarDisplaySize size)
{
    if (!toolbar || size > kHIToolbarDisplaySizeSmall)
        return paramErr;
    toolbar->setSizeMode(static_cast<NSToolbarSizeMode>(size));
    return noErr;
}

OSStatus HIToolbarCopyItems(HIToolbarRef toolbar, CFArrayRef* items)
{
    if (!toolbar || !items)
        return paramErr;
    CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const CFRef<NSToolbarItem*>& item : toolbar->items())
        CFArrayAppendValue(list, item.get());
    *items = list;
    return noErr;
}

OSStatus SetWindowToolbar(WindowRef window, HIToolbarRef toolbar)
{
    NSWindow* cocoa = NSWindow::fromWindowRef(window);
    if (!cocoa || !toolbar)
        return paramErr;
    if (HIToolbar* carbon = carbonToolbar(toolbar))
        build(carbon);
    cocoa->setAssociatedObject(&kToolbarKey, toolbar);
    return noErr;
}

OSStatus GetWindowToolbar(WindowRef window, HIToolbarRef* toolbar)
{
    NSWindow* cocoa = NSWindow::fromWindowRef(window);
    if (!cocoa || !toolbar)
        return paramErr;
    *toolbar = static_cast<HIToolbarRef>(const_cast<void*>(cocoa->associatedObject(&kToolbarKey)));
    return *toolbar ? noErr : paramErr;
}

OSStatus ShowHideWindowToolbar(WindowRef window, Boolean show, Boolean)
{
    HIToolbarRef toolbar = nullptr;
    if (GetWindowToolbar(window, &toolbar) != noErr)
        return paramErr;
    NSWindow::fromWindowRef(window)->setToolbar(show ? toolbar : nullptr);
    return noErr;
}

bool IsWindowToolbarVisible(WindowRef window)
{
    NSWindow* cocoa = NSWindow::fromWindowRef(window);
    return cocoa && cocoa->toolbar();
}

OSStatus HIToolbarItemCreate(CFStringRef identifier, OptionBits, HIToolbarItemRef* item)
{
    if (!identifier || !item)
        return paramErr;
    auto* made = new HIToolbarItem(identifier);
    made->setTarget(&commandSender());
    made->setAction(kCommandAction);
    *item = made;
    return noErr;
}

OSStatus HIToolbarItemSetLabel(HIToolbarItemRef item, CFStringRef label)
{
    if (!item)
        return paramErr;
    item->setLabel(label);
    item->setPaletteLabel(label);
    return noErr;
}

OSStatus HIToolbarItemSetHelpText(HIToolbarItemRef item, CFStringRef text, CFStringRef)
{
    if (!item)
        return paramErr;
    item->setToolTip(text);
    return noErr;
}

OSStatus HIToolbarItemSetCommandID(HIToolbarItemRef item, MenuCommand command)
{
    auto* carbon = dynamic_cast<HIToolbarItem*>(item);
    if (!carbon)
        return paramErr;
    carbon->command = command;
    return noErr;
}

MenuCommand HIToolbarItemGetCommandID(HIToolbarItemRef item)
{
    auto* carbon = dynamic_cast<HIToolbarItem*>(item);
    return carbon ? carbon->command : 0;
}

OSStatus HIToolbarItemSetImage(HIToolbarItemRef item, NSImage* image)
{
    if (!item)
        return paramErr;
    item->setImage(image);
    return noErr;
}

OSStatus HIToolbarItemCopyIdentifier(HIToolbarItemRef item, CFStringRef* identifier)
{
    if (!item || !identifier)
        return paramErr;
    *identifier = CFStringCreateCopy(nullptr, item->itemIdentifier());
    return noErr;
}
