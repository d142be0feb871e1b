#include "app/delegate_actions.h"

#include "analysis/find_replace_dialog.h"
#include "analysis/matrix/matrix_window.h"
#include "analysis/matrix/organised_matrix_table.h"
#include "moviemaking/export/front_movie_export.h"
#include "scripting/script_test_window.h"
#include "analysis/search_window.h"
#include "app/about_window.h"
#include "app/application_events.h"
#include "app/application_delegate.h"
#include "app/menus/command_dispatcher.h"
#include "app/menus/document_commands.h"
#include "app/preferences/general_preferences_dialog.h"
#include "app/lookout_projects.h"
#include "app/menus/menu_titles.h"
#include "app/start_window.h"
#include "codewindow/code_window_conversion.h"
#include "core/text/cf_strings.h"
#include "core/files/file_existence.h"
#include "core/files/file_paths.h"
#include "core/files/file_refusals.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "diagnostics/feature_toggles.h"
#include "documents/document_saving.h"
#include "documents/documents_from_disk.h"
#include "documents/file_dialog_area.h"
#include "documents/new_movie_package.h"
#include "moviewindow/frame_picture_check.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "objects/info_panel_window.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/application.h"
#include "platform/appkit/application_hiding.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "moviewindow/window_groups.h"
#include "timeline/documents/edit_list_commands.h"
#include "timeline/documents/legacy_timeline_writer.h"
#include "model/timeline/time_line.h"
#include "drawing/drawing_overlay.h"
#include "importers/sportsdata/sportvu_import2_window.h"
#include "importers/sportsdata/sportvu_import_window.h"
#include "drawing/drawing_toolbar.h"
#include "ui/windows/window_timeline.h"
#include "remote/companion_link.h"
#include "timeline/documents/window_closing.h"
#include "ui/dialogs/command_not_available.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"
#include "ui/windows/window_registry.h"

#include <array>
#include <filesystem>
#include <string_view>

namespace {

constexpr CFTypeID kDelegateActionsTypeID = 0x4B514441;   // 'KQDA'

// Actions that the dispatcher serves.
constexpr std::array<std::string_view, 10> kDispatchedActions = {
    "genericMainMenuItemSelected:", "saveDocument:", "saveDocumentAs:", "printDocument:", "kqCut:",
    "kqCopy:", "kqPaste:", "kqUndo:", "kqRedo:", "kqSelectAll:",
};

bool isOneOf(std::string_view action, std::span<const std::string_view> names)
{
    return std::find(names.begin(), names.end(), action) != names.end();
}

// The menu and item that an action sent without a menu item (by the start window) stands for.
struct ActionTitles {
    std::string_view action;
    CFStringRef menu;
    CFStringRef item;
};
const ActionTitles kActionTitles[] = {
    {"openDocument:", CFSTR("File"), CFSTR("Open...")},
    {"openUntitledDrawingDocument:", CFSTR("New"), CFSTR("Drawing window")},
    {"openUntitledCodeWindowDocument:", CFSTR("New"), CFSTR("Code window")},
    {"createNewMoviePackage:", CFSTR("File"), CFSTR("New movie package...")},
};

// The analytics names of the edit actions that the key window's document takes itself.
struct ActionLogName {
    std::string_view action;
    const char* name;
};
constexpr ActionLogName kDocumentEditLogNames[] = {
    {"kqCut:", "Cut"},   {"kqCopy:", "Copy"}, {"kqPaste:", "Paste"},
    {"kqUndo:", "Undo"}, {"kqRedo:", "Redo"}, {"kqSelectAll:", "selectAll"},
};

// The menu access of an action that the key window's document took, sent from a menu item: an edit
// action by its analytics name, any other (save, save as) by its item's English title as the
// dispatcher would log it.
void logDocumentAction(std::string_view action, NSObject* sender)
{
    const auto* item = dynamic_cast<const NSMenuItem*>(sender);
    if (!item)
        return;
    for (const ActionLogName& edit : kDocumentEditLogNames) {
        if (edit.action == action) {
            KQAnalyticsReporter::logMenuItemAccess(edit.name);
            return;
        }
    }
    CFStringRef english = TRANSLATE__get_English(item->title());
    KQLogMenuCommandAccess(english ? english : item->title());
}

// The menu access of a delegate action under its analytics name, when sent from a menu item.
void logMenuAction(NSObject* sender, const char* name)
{
    if (dynamic_cast<NSMenuItem*>(sender))
        KQAnalyticsReporter::logMenuItemAccess(name);
}

void notAvailable(std::string_view action, NSObject* sender)
{
    if (auto* item = dynamic_cast<NSMenuItem*>(sender)) {
        NSMenu* menu = item->menu();
        Command_Not_Available_Yet(menu ? menu->title() : nullptr, item->title());
        return;
    }
    for (const ActionTitles& titles : kActionTitles) {
        if (titles.action == action) {
            Command_Not_Available_Yet(KQTranslate(titles.menu, nullptr), KQTranslate(titles.item, nullptr));
            return;
        }
    }
    Command_Not_Available_Yet(nullptr, nullptr);
}

// The timeline of the key window, or null.
Time_Line__* keyTimeline()
{
    return timelineOfWindow(NSWindow::keyWindow());
}

// The timeline window that File > Revert acts on: the key window, or the timeline of a key source
// movie window.
WindowRef keyTimelineWindow()
{
    NSWindow* key = NSWindow::keyWindow();
    WindowRef window = key ? key->windowRef_() : nullptr;
    WindowRef owner = TIMELINE__Window_of_Source_Movie_Window(window);
    return owner ? owner : window;
}

bool hasSelectedInstance(const Time_Line__* timeline)
{
    return timeline && timeline->Get_Number_Of_Selected_Instances() > 0;
}

// "Remove drawings from selected instances": a beep outside a timeline window; in one, every
// selected instance loses its drawing.
void stripDrawingsFromSelectedInstances()
{
    Time_Line__* timeline = keyTimeline();
    if (!timeline) {
        NSBeep();
        return;
    }
    KQTimelineWrapper::wrap(timeline)->eachInstance([](KQTimelineInstanceWrapper* instance, bool&) {
        if (instance->selected())
            instance->setDrawing(nullptr);
    });
}

// The window's own full-screen mode is never entered: a movie, timeline, source movie or instance
// edit movie window in front presents the front movie full screen, once this action is over; any
// other window does nothing.
void toggleFullScreen()
{
    switch (windowType_FB(NSWindow::keyWindow())) {
    case MOVIE_DISPLAY_WINDOW:
    case TIMELINE_WINDOW:
    case SOURCE_MOVIE_WINDOW:
    case INSTANCE_EDIT_POPUP_MOVIE_WINDOW:
        EVENT_SEND__Present_Front_Movie(0);
        break;
    default:
        break;
    }
}

// The drawing tool palette is shown when hidden and hidden when shown.
void toggleDrawingToolbar(NSObject* sender)
{
    if (dynamic_cast<NSMenuItem*>(sender))
        KQLogMenuCommandAccess(CFSTR("Show Drawing Tools"));
    KQDrawingToolbarWindowController* palette = KQDrawingToolbarWindowController::sharedDrawingToolbarController();
    if (palette->isVisible())
        palette->setVisible(false);
    else
        palette->showBeside(NSWindow::mainWindow());
}

// A drawing whose background is the front movie's frame; a beep without a front movie.
void copyMovieFrameToDrawing(NSObject* sender)
{
    if (dynamic_cast<NSMenuItem*>(sender))
        KQLogMenuCommandAccess(CFSTR("Copy movie frame to drawing"));
    if (!KQQuickMovieSplitCopyMovieFrameToDrawing())
        NSBeep();
}

// Whether the server's address is set, asked for when it is not or when Option is held.
bool sportVUServerReady(const char* key, CFStringRef title)
{
    return KQSportVUSignInWindowController::serverAddressReady(key, title, (GetCurrentKeyModifiers() & optionKey) != 0);
}

// The first tracking-data server's import window, once its address is set.
void importSportVU(NSObject* sender)
{
    if (!sportVUServerReady(KQSportVUXMLServer::kFirstServerKey, CFSTR("SportVU Import")))
        return;
    if (auto* controller = KQSportVUImportWindowController::sharedSportVUImportWindowController())
        controller->showWindow();
    else
        notAvailable("importSportVU:", sender);
}

// The second tracking-data server's import window, once its address is set.
void importSportVU2(NSObject* sender)
{
    logMenuAction(sender, "SportVU Service...");
    if (!sportVUServerReady(KQSportVUXMLServer::kSecondServerKey, CFSTR("SportVU Service")))
        return;
    if (auto* controller = KQSportVUImport2WindowController::sharedSportVUImport2WindowController())
        controller->showWindow();
    else
        notAvailable("importSportVU2:", sender);
}

void createNewMoviePackage(NSObject* sender)
{
    logMenuAction(sender, "New movie package...");
    KQNewMoviePackage();
}

// While auto save is on the older format is refused, and the preferences that switch it off open.
void saveTimelineAsVersion54()
{
    if (Save_Timeline_as_version_5_4() == kSavedRefusedWhileAutoSaving)
        DoMenu_Preferences();
}

}  // namespace

KQApplicationDelegateActions* KQApplicationDelegateActions::shared()
{
    static auto* instance = [] {
        auto* actions = new KQApplicationDelegateActions;
        NSNotificationCenter::defaultCenter()->addObserver(
            NSMenuDidBeginTrackingNotification, nullptr, [actions](const NSNotification& notification) {
                const auto* menu = static_cast<const NSMenu*>(notification.object());
                for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i)
                    actions->validateMenuItem(menu->itemAtIndex(i));
            });
        return actions;
    }();
    return instance;
}

KQApplicationDelegateActions* KQApplicationDelegateActions::install()
{
    NSMenu::setActionResponder(shared());
    return shared();
}

CFTypeID KQApplicationDelegateActions::typeID() const
{
    return kDelegateActionsTypeID;
}

bool KQApplicationDelegateActions::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    if (KQPerformDocumentAction(name, sender)) {
        logDocumentAction(name, sender);
        return true;
    }
    if (isOneOf(name, kDispatchedActions))
        genericMainMenuItemSelected(sender);
    else if (name == "toggleIntroWindow:")
        toggleIntroWindow(sender);
    else if (name == "openDocument:")
        openDocument(sender);
    else if (name == "openRecentDocument:")
        openRecentDocument(sender);
    else if (name == "toggleFullScreen:")
        toggleFullScreen();
    else if (name == "copyMovieFrameToDrawing:")
        copyMovieFrameToDrawing(sender);
    else if (name == "stripDrawingsFromSelectedInstances:")
        stripDrawingsFromSelectedInstances();
    else if (name == "openUntitledCodeWindowDocument:")
        openUntitledCodeWindowDocument(sender);
    else if (name == "openUntitledDrawingDocument:")
        openUntitledDrawingDocument();
    else if (name == "createNewMoviePackage:")
        createNewMoviePackage(sender);
    else if (name == "convertMovieFast:")
        KQExportMovie::exportFrontMovieFast();
    else if (name == "convertLegacyCodeWindow:")
        KQConvertFrontLegacyCodeWindow();
    else if (name == "saveTimelineAsVersion54:")
        saveTimelineAsVersion54();
    else if (name == "revertDocumentToSaved:")
        TIMELINE__Revert_to_Saved(keyTimelineWindow());
    else if (name == "toggleDrawingToolbar:")
        toggleDrawingToolbar(sender);
    else if (name == "toggleDrawingOverlayVisibility:")
        KQDrawingOverlayViewController::setDrawingOverlaysVisible(!KQDrawingOverlayViewController::drawingOverlaysVisible());
    else if (name == "showInspector:")
        KQInspectorWindow::sharedInspectorWindow()->orderFront();
    else if (name == "testGetMoviePict:")
        Test_GetMoviePict_();
    else if (name == "createCodeMatrixTable:")
        DoMenu_Create_Code_Matrix_Table();
    else if (name == "showFindAndReplace:")
        Create_Find_and_Replace_Window();
    else if (name == "showSearchWindow:")
        Create_new_SEARCH_Class_Window();
    else if (name == "showScriptTestWindow:")
        scripttest::showNewTestWindow();
    else if (name == "showAboutWindow:")
        KQAboutWindowController::showAboutWindow();
    else if (name == "terminate:")
        terminate(sender);
    else if (name == "hide:")
        platform::hideApplication();
    else if (name == "hideOtherApplications:")
        platform::hideOtherApplications();
    else if (name == "unhideAllApplications:")
        platform::unhideAllApplications();
    else if (name == "importSportVU:")
        importSportVU(sender);
    else if (name == "importSportVU2:")
        importSportVU2(sender);
    else if (name == "newFenwyLookoutProject:")
        KQNewFenwyLookoutProject(sender);
    else if (name == "openFenwyLookoutProject:")
        KQOpenFenwyLookoutProject(sender);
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
    if (KQPerformDocumentCommand(english)) {
        KQLogMenuCommandAccess(english);
        return;
    }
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
    if (KQIntroWindow::window())
        KQIntroWindow::finishUpIntroWindow(true);
    else
        KQIntroWindow::show_intro_window(true);
}

void KQApplicationDelegateActions::openDocument(NSObject* sender)
{
    logMenuAction(sender, "Open...");
    platform::OpenPanelRequest request;
    platform::AccessoryControl format;
    format.kind = platform::AccessoryControl::Kind::popUp;
    format.label = CFStringToUTF8(KQTranslate(CFSTR("Format:"), CFSTR("menu item")));
    format.items = Open_Dialog_Formats();
    request.accessory.push_back(format);
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed)
        return;
    const int picked = answer.accessory.empty() ? 0 : answer.accessory.front().choice;
    g_format_menuName_Nav_Serv = picked > 0 && picked < static_cast<int>(format.items.size()) ? format.items[picked] : "";
    const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path));
    const CFRef<CFURLRef> url =
        CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
    openDocumentAtURL(url.get());
    g_format_menuName_Nav_Serv.clear();
}

void KQApplicationDelegateActions::openRecentDocument(NSObject* sender)
{
    const auto* item = dynamic_cast<const NSMenuItem*>(sender);
    CFTypeRef url = item ? item->representedObject() : nullptr;
    if (url && CFGetTypeID(url) == CFURLGetTypeID())
        openDocumentAtURL(static_cast<CFURLRef>(url));
}

void KQApplicationDelegateActions::openGZPkg_importQuillmatchXML(const std::string& package, const std::string& xml)
{
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(package));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, true));
    openDocumentAtURL(url.get());
    if (Time_Line__* timeline = Front_Timeline()) {
        Do_Save_and_Save_As(0, false);
        SInt32 instances = 0, rows = 0;
        if (XML_Import__Populate_Timeline_with_XML_file__810(*timeline, xml, instances, rows, 0, 1) == 0)
            KQTidyUpAfterXMLImport(*timeline, instances, rows);
    }
    std::error_code ignored;
    std::filesystem::remove(xml, ignored);
}

void KQApplicationDelegateActions::openDocumentAtURL(CFURLRef url)
{
    if (!url)
        return;
    const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    const std::string bytes = CFStringToUTF8(path.get());
    FSRef file{};
    // A folder goes on to the reader of its kind; a pipe, device or system file is never read.
    platform::FileReadFailure failure = platform::regularFileReadFailure(bytes);
    if (failure == platform::FileReadFailure::none || failure == platform::FileReadFailure::folder)
        failure = FILE__Copy_NSString_to_FSRef(path.get(), &file) != 0 || !Does_File_or_Folder_Exist(&file)
                      ? platform::FileReadFailure::missing
                      : platform::FileReadFailure::none;
    if (failure != platform::FileReadFailure::none) {
        Msg_cf(CFRef<CFStringRef>::adopt(FILE__Copy_Cannot_Open_Message(bytes, failure)).get());
        return;
    }
    KQIntroWindow::finishUpIntroWindow(false);
    if (KQOpenRegisteredDocument(url))
        return;
    SInt32 alreadyOpen = 0;
    Open_File_From_Disk(&file, alreadyOpen);
}

void KQApplicationDelegateActions::openUntitledCodeWindowDocument(NSObject*)
{
    KQIntroWindow::finishUpIntroWindow(false);
    if (GZTFeatureToggleManager::sharedManager().useGZ64CodeWindow()) {
        GZ64Proxy::sharedInstance()->runBlockWithClient([](GZ64Client* client) { client->openNewCodeWindow(); });
        return;
    }
    KQOpenUntitledCodeWindowDocument();
}

void KQApplicationDelegateActions::openUntitledDrawingDocument()
{
    KQIntroWindow::finishUpIntroWindow(false);
    KQOpenUntitledDrawingDocument();
}

bool KQApplicationDelegateActions::validateMenuItem(NSMenuItem* item)
{
    if (item && CFString__Equal(item->action(), CFSTR("stripDrawingsFromSelectedInstances:"), 0)) {
        item->setEnabled(hasSelectedInstance(keyTimeline()));
        return item->isEnabled();
    }
    if (item && CFString__Equal(item->action(), CFSTR("revertDocumentToSaved:"), 0)) {
        item->setEnabled(TIMELINE__Can_Revert(keyTimelineWindow()));
        return item->isEnabled();
    }
    if (item && (CFString__Equal(item->action(), CFSTR("kqCut:"), 0) || CFString__Equal(item->action(), CFSTR("kqCopy:"), 0))) {
        NSWindow* key = NSWindow::keyWindow();
        const MATRIX__View* matrix = MATRIX__matrix_of(key ? key->windowRef_() : nullptr);
        item->setEnabled(!matrix || matrix->check_menu_cut_copy());
        return item->isEnabled();
    }
    if (item && CFString__Equal(item->action(), CFSTR("toggleDrawingToolbar:"), 0)) {
        const KQDrawingToolbarWindowController* palette = KQDrawingToolbarWindowController::sharedDrawingToolbarController();
        item->setTitle(KQTranslate(palette->isVisible() ? CFSTR("Hide Drawing Tools") : CFSTR("Show Drawing Tools"),
                                   CFSTR("main menu item")));
    }
    if (item && CFString__Equal(item->action(), CFSTR("toggleDrawingOverlayVisibility:"), 0)) {
        item->setTitle(KQTranslate(KQDrawingOverlayViewController::drawingOverlaysVisible() ? CFSTR("Hide Drawings")
                                                                                          : CFSTR("Show Drawings"),
                                   CFSTR("main menu item")));
    }
    if (item && CFString__Equal(item->action(), CFSTR("toggleIntroWindow:"), 0)) {
        item->setTitle(KQTranslate(KQIntroWindow::window() ? CFSTR("Hide Startup Screen") : CFSTR("Show Startup Screen"),
                                   CFSTR("main menu item")));
    }
    return true;
}
