#include "app/delegate_actions.h"

#include "app/application_delegate.h"
#include "app/assertions.h"
#include "app/command_dispatcher.h"
#include "app/command_not_available.h"
#include "app/menu_titles.h"
#include "app/start_window.h"
#include "core/cf_strings.h"
#include "platform/appkit/application.h"
#include "platform/appkit/notification_center.h"
#include "platform/appkit/window.h"
#include "ui/translation.h"

#include <array>
#include <string_view>

namespace {

constexpr CFTypeID kDelegateActionsTypeID = 0x4B514441;   // 'KQDA'

// Actions that the dispatcher serves.
constexpr std::array<std::string_view, 9> kDispatchedActions = {
    "genericMainMenuItemSelected:", "saveDocument:", "saveDocumentAs:", "printDocument:", "kqCut:",
    "kqCopy:", "kqPaste:", "kqUndo:", "kqRedo:",
};

// Actions of subsystems not built yet.
constexpr std::array<std::string_view, 17> kUnavailableActions = {
    "openDocument:", "openUntitledDrawingDocument:", "openUntitledCodeWindowDocument:", "showAboutWindow:",
    "toggleDrawingToolbar:", "toggleDrawingOverlayVisibility:", "copyMovieFrameToDrawing:",
    "createNewMoviePackage:", "convertMovieFast:", "importSportVU:", "importSportVU2:",
    "newFenwyLookoutProject:", "openFenwyLookoutProject:", "kqSelectAll:", "hide:", "hideOtherApplications:",
    "unhideAllApplications:",
};

bool isOneOf(std::string_view action, std::span<const std::string_view> names)
{
    return std::find(names.begin(), names.end(), action) != names.end();
}

void notAvailable(NSObject* sender)
{
    auto* item = dynamic_cast<NSMenuItem*>(sender);
    NSMenu* menu = item ? item->menu() : nullptr;
    Command_Not_Available_Yet(menu ? menu->title() : nullptr, item ? item->title() : nullptr);
}

}  // namespace

KQApplicationDelegateActions* KQApplicationDelegateActions::install()
{
    static auto* shared = [] {
        auto* actions = new KQApplicationDelegateActions;
        NSNotificationCenter::defaultCenter()->addObserver(
            NSMenuDidBeginTrackingNotification, nullptr, [actions](const NSNotification& notification) {
                const auto* menu = static_cast<const NSMenu*>(notification.object());
                for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i)
                    actions->validateMenuItem(menu->itemAtIndex(i));
            });
        return actions;
    }();
    NSMenu::setActionResponder(shared);
    return shared;
}

CFTypeID KQApplicationDelegateActions::typeID() const
{
    return kDelegateActionsTypeID;
}

bool KQApplicationDelegateActions::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    if (isOneOf(name, kDispatchedActions))
        genericMainMenuItemSelected(sender);
    else if (name == "toggleIntroWindow:")
        toggleIntroWindow(sender);
    else if (name == "terminate:")
        terminate(sender);
    else if (isOneOf(name, kUnavailableActions))
        notAvailable(sender);
    else
        return false;
    return true;
}

void KQApplicationDelegateActions::genericMainMenuItemSelected(NSObject* sender)
{
    auto* item = dynamic_cast<NSMenuItem*>(sender);
    if (!item || !item->menu()) {
        KQAssertionFailed("sender && [sender isKindOfClass:[NSMenuItem class]]", "KQApplicationDelegate", 667,
                          "-[KQApplicationDelegate genericMainMenuItemSelected:]");
        return;
    }
    NSWindow* intro = KQIntroWindow::window();
    if (intro)
        intro->close();
    NSMenu* menu = item->menu();
    const CFRef<CFStringRef> itemTitle = CFRef<CFStringRef>::retain(item->title());
    const CFRef<CFStringRef> menuTitle = CFRef<CFStringRef>::retain(menu->title());
    CFStringRef english = TRANSLATE__get_English(itemTitle);
    if (intro && english && CFString__Equal(english, CFSTR("Close window"), 0))
        KQIntroWindow::setShowsAutomatically(false);
    MENU_MAIN__Process_Command__811(menuTitle, itemTitle, static_cast<SInt32>(menu->indexOfItem(item)) + 1, 1);
}

void KQApplicationDelegateActions::terminate(NSObject* sender)
{
    if (KQApplicationDelegate* delegate = KQApplicationDelegate::sharedDelegate())
        delegate->terminate(sender);
    else
        NSApplication::sharedApplication()->terminate();
}

void KQApplicationDelegateActions::toggleIntroWindow(NSObject*)
{
    if (NSWindow* intro = KQIntroWindow::window())
        intro->close();
    else
        KQIntroWindow::show_intro_window(true);
}

bool KQApplicationDelegateActions::validateMenuItem(NSMenuItem* item)
{
    if (item && CFString__Equal(item->action(), CFSTR("toggleIntroWindow:"), 0)) {
        item->setTitle(KQTranslate(KQIntroWindow::window() ? CFSTR("Hide Startup Screen") : CFSTR("Show Startup Screen"),
                                   CFSTR("main menu item")));
    }
    return true;
}
