// The save-copy sheet, built in code.
#include "timeline/documents/save_copy_sheet.h"

#include "core/flags.h"
#include "core/text/string_conversions.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "moviemaking/organiser/organiser_file.h"
#include "platform/appkit/views/view.h"
#include "timeline/documents/saving.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/cocoa_translation.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/named_actions.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/translation.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<saveTimelineCopyWindowController*>& openSheets()
{
    static std::vector<saveTimelineCopyWindowController*> sheets;
    return sheets;
}

constexpr CGFloat kWidth = 480;
constexpr CGFloat kHeight = 200;
constexpr CGFloat kLeft = 20;
constexpr char kExtension[] = ".TLcodes";

std::string translatedText(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

CFRef<CFStringRef> cfText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

void addButton(NSView* parent, saveTimelineCopyWindowController* target, CFStringRef title, CFStringRef action,
               CGFloat x)
{
    auto* button = new NSButton(NSMakeRect(x, 12, 104, 28));
    button->setTitle(title);
    button->setTarget(target);
    button->setAction(action);
    parent->addSubview(button);
    button->release();
}

// The POSIX path of a folder's file URL string; empty when there is none.
std::string folderPath(CFStringRef folderURL)
{
    if (!folderURL)
        return {};
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, folderURL, nullptr));
    const auto path = url ? CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle))
                          : CFRef<CFStringRef>();
    return path ? CFStringToUTF8(path.get()) : std::string();
}

bool endsWith(const std::string& text, std::string_view end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

saveTimelineCopyWindowController::saveTimelineCopyWindowController()
{
    window();
    openSheets().push_back(this);
}

saveTimelineCopyWindowController::~saveTimelineCopyWindowController()
{
    std::erase(openSheets(), this);
}

saveTimelineCopyWindowController* saveTimelineCopyWindowController::of(NSWindow* timelineWindow)
{
    const auto found = std::find_if(openSheets().begin(), openSheets().end(), [timelineWindow](const auto* sheet) {
        return sheet->timelineWindow == timelineWindow && sheet->nsWindow->isVisible();
    });
    return found != openSheets().end() ? *found : nullptr;
}

void saveTimelineCopyWindowController::loadWindow()
{
    auto* sheet = new NSWindow(NSMakeRect(0, 0, kWidth, kHeight), NSWindowStyleMaskTitled);
    sheet->setReleasedWhenClosed(false);
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    NSWindow_setContentView(sheet, content);
    content->release();

    messageTextField = new NSTextField(NSMakeRect(kLeft, 96, kWidth - 2 * kLeft, 88));
    messageTextField->setEditable(false);
    messageTextField->setBezeled(false);
    messageTextField->setDrawsBackground(false);
    content->addSubview(messageTextField);
    messageTextField->release();

    savePathTextField = new NSTextField(NSMakeRect(kLeft, 58, kWidth - 2 * kLeft, 24));
    content->addSubview(savePathTextField);
    savePathTextField->release();

    addButton(content, this, CFSTR("Save in package"), CFSTR("buttonSaveInPackage:"), kLeft);
    addButton(content, this, CFSTR("Save As..."), CFSTR("buttonSaveAs:"), kLeft + 112);
    addButton(content, this, CFSTR("Discard"), CFSTR("buttonActionDiscard:"), kLeft + 224);
    addButton(content, this, CFSTR("Cancel"), CFSTR("buttonSaveCancel:"), kLeft + 336);

    nsWindow = sheet;
    setWindow(sheet);
    sheet->release();   // the controller holds it
}

SInt32 saveTimelineCopyWindowController::Create_saveTimelineCopyWindowController_close(NSWindow* window, SInt32 close)
{
    if (!window)
        window = Front_NSWindow_Of_Type(TIMELINE_WINDOW);
    const Time_Line__* copy = timelineOfWindow(window);
    if (!copy)
        return 0;
    if (!copy->copied_from_timeline_name() || !copy->copied_from_package_name()) {
        g_Cancel_Button_clicked = 1;
        return 0;
    }
    auto* controller = new saveTimelineCopyWindowController;
    if (!controller->nsWindow) {
        controller->release();
        return 0;
    }
    controller->setup(close);
    controller->remember_quit_state();
    controller->setTimelineWindow(window);
    controller->set_message();
    Translate_XB(controller->nsWindow);
    window->beginSheet(controller->nsWindow);
    controller->nsWindow->setLevel(NSFloatingWindowLevel);
    controller->nsWindow->orderFront();
    controller->set_Title();
    controller->savePathTextField->selectText(nullptr);
    return 1;
}

Time_Line__* saveTimelineCopyWindowController::timeline() const
{
    return timelineOfWindow(timelineWindow);
}

void saveTimelineCopyWindowController::remember_quit_state()
{
    done_So_Quit = static_cast<UInt8>(g_Done_so_QUIT != 0);
    cancel_Button_clicked = g_Cancel_Button_clicked;
    g_Done_so_QUIT = 0;
    g_Cancel_Button_clicked = 1;
}

void saveTimelineCopyWindowController::restore_quit_state()
{
    g_Done_so_QUIT = done_So_Quit;
    g_Cancel_Button_clicked = cancel_Button_clicked;
}

void saveTimelineCopyWindowController::set_message()
{
    const Time_Line__* copy = timeline();
    if (!messageTextField || !copy)
        return;
    const std::string message =
        translatedText(CFSTR("This timeline was created by copying the timeline")) + " '" +
        CFStringToUTF8(copy->copied_from_timeline_name().get()) + "' " + translatedText(CFSTR("inside the package")) +
        " '" + CFStringToUTF8(copy->copied_from_package_name().get()) + "'.  " +
        translatedText(CFSTR("If you wish to save this timeline inside this package use the 'Save in package' option."));
    messageTextField->setStringValue(cfText(message).get());
}

void saveTimelineCopyWindowController::set_Title()
{
    if (NSWindow::isLive(timelineWindow) && timelineWindow->title())
        savePathTextField->setStringValue(timelineWindow->title());
    nsWindow->setTitle(KQTranslate(CFSTR("Save..."), nullptr));
}

void saveTimelineCopyWindowController::set_file_reference_HFSUni_to_Window_title_name()
{
    if (Time_Line__* copy = timeline(); copy && timelineWindow->title())
        Copy_CFString_to_HFSUniStr255(timelineWindow->title(), copy->timeline_file().file_or_folder_name_HFSUni);
}

void saveTimelineCopyWindowController::end_sheet()
{
    if (NSWindow::isLive(timelineWindow))
        timelineWindow->endSheet(nsWindow);
    nsWindow->orderOut();
    if (Time_Line__* copy = timeline(); copy && copy->window_state().c_LINE_CURSOR__ns_Window)
        copy->window_state().c_LINE_CURSOR__ns_Window->setAlphaValue(1.0);
}

void saveTimelineCopyWindowController::finishUp()
{
    end_sheet();
    CFAutorelease(this);
}

void saveTimelineCopyWindowController::buttonSaveInPackage(NSObject*)
{
    Time_Line__* copy = timeline();
    std::string name = savePathTextField->stringValue() ? CFStringToUTF8(savePathTextField->stringValue()) : "";
    if (name.empty()) {
        MSG_trans(PSTR("The file name is too short."));
        return;
    }
    if (!KQDoUnwantedCharatersInFileNameMessageIfNecessary(savePathTextField->stringValue()))
        return;
    if (!endsWith(name, kExtension))
        name += kExtension;
    const std::string folder = copy ? folderPath(copy->timeline_file().url_parent_PATH_cf) : std::string();
    if (!folder.empty()) {
        const std::filesystem::path target = std::filesystem::path(folder) / name;
        std::error_code error;
        if (std::filesystem::exists(target, error) &&
            MSG_YES_NO_trans(PSTR("A timeline with this name already exists in this location.  Do you wish to "
                                  "replace it?")) != 1)
            return;
        TIMELINE__Set_File_Path(*copy, target.string());
        TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(timelineWindow, nullptr, 0);
    }
    finishUp();
}

void saveTimelineCopyWindowController::buttonSaveAs(NSObject*)
{
    end_sheet();
    set_file_reference_HFSUni_to_Window_title_name();
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(timelineWindow, nullptr, 1);
    restore_quit_state();
    if (NSWindow::isLive(timelineWindow))
        WINDOW__Close_Dispose_Window(timelineWindow->windowRef_());
    CFAutorelease(this);
}

void saveTimelineCopyWindowController::buttonActionDiscard(NSObject*)
{
    const SInt32 quitting = g_Done_so_QUIT;
    if (Time_Line__* copy = timeline()) {
        copy->set_created_by_copying(0);
        copy->set_changed_since_save(0);
    }
    restore_quit_state();
    end_sheet();
    if (closeTimeline && NSWindow::isLive(timelineWindow))
        WINDOW__Close_Dispose_Window(timelineWindow->windowRef_());
    CFAutorelease(this);
    g_Done_so_QUIT = quitting;
}

void saveTimelineCopyWindowController::buttonSaveCancel(NSObject*)
{
    g_Done_so_QUIT = 0;
    g_Cancel_Button_clicked = 1;
    finishUp();
}

bool saveTimelineCopyWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    static const NamedAction<saveTimelineCopyWindowController> kActions[] = {
        {"buttonSaveInPackage:", &saveTimelineCopyWindowController::buttonSaveInPackage},
        {"buttonSaveAs:", &saveTimelineCopyWindowController::buttonSaveAs},
        {"buttonActionDiscard:", &saveTimelineCopyWindowController::buttonActionDiscard},
        {"buttonSaveCancel:", &saveTimelineCopyWindowController::buttonSaveCancel},
    };
    return performNamedAction<saveTimelineCopyWindowController>(this, kActions, action, sender) ||
           NSWindowController::tryToPerform_with(action, sender);
}

SInt32 KQHandleCreatedByCopyingTimelineSave(NSWindow* window, SInt32 close)
{
    const Time_Line__* copy = timelineOfWindow(window, TimelineReach::partners);
    if (!copy || !copy->created_by_copying())
        return 0;
    if (saveTimelineCopyWindowController* open = saveTimelineCopyWindowController::of(copy->ns_window())) {
        open->nsWindow->orderFront();   // already asking
        return 1;
    }
    return saveTimelineCopyWindowController::Create_saveTimelineCopyWindowController_close(copy->ns_window(), close);
}
