// The importer framework's sequence over the prompt service and the import's timeline window.
#include "importers/shared/importer_framework.h"

#include "core/cocoa_extensions.h"
#include "core/text/translation.h"
#include "diagnostics/analytics_reporter.h"
#include "importers/shared/import_timeline.h"
#include "importers/shared/clipboard_text.h"
#include "importers/shared/import_failures.h"
#include "importers/shared/imported_items.h"
#include "platform/cf/dictionary.h"
#include "core/logging.h"

#include <memory>

namespace {

std::string userInfoText(NSError* error, CFStringRef key)
{
    CFDictionaryRef info = error ? error->userInfo() : nullptr;
    const void* value = info ? CFDictionaryGetValue(info, key) : nullptr;
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(value))
                                                              : std::string();
}

}  // namespace

void runAlertForError(NSError* error, platform::AlertStyle style)
{
    platform::Alert alert;
    alert.messageText = userInfoText(error, kCFErrorLocalizedDescriptionKey);
    alert.informativeText = userInfoText(error, kCFErrorLocalizedRecoverySuggestionKey);
    alert.style = style;
    const auto logged = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(
        alert.informativeText.empty() ? alert.messageText : alert.messageText + " " + alert.informativeText));
    IMPORT__Log_Failure(logged.get());
    platform::prompts().runAlert(alert);
}

void Importer_XB::f_runImport()
{
    const std::optional<bool> confirmed = f_runOptionsWindow();
    if (confirmed.value_or(true))
        f_confirmImport();
    else
        f_cancelImport();
}

void Importer_XB::f_confirmImport()
{
    std::unique_ptr<ImportTimeline> timeline(ImportTimeline::make());
    if (!timeline) {
        platform::Alert alert;
        alert.messageText = CFStringToUTF8(KQTranslate(CFSTR("Could not create new timeline window"), nullptr));
        alert.style = platform::AlertStyle::critical;
        platform::prompts().runAlert(alert);
        return;
    }
    if (CFStringRef title = f_importedDataTitle())
        timeline->setTitle(title);
    NSError* error = nullptr;
    if (!f_populateTimeline_error(*timeline, &error)) {
        timeline->destroy();
        runAlertForError(error, platform::AlertStyle::warning);
        return;
    }
    f_resizeTimelineForBestFit(*timeline);
    f_tidyTimelineAfterImport(*timeline);
    timeline->show();
    KQAnalyticsReporter::logInfoWithOp_func("import", analyticsFunction());
}

void Importer_XB::f_tidyTimelineAfterImport(ImportTimeline& timeline)
{
    Tidy_up_Timeline_after_import_TL(timeline.window(), false);
}

void Importer_XB::f_resizeTimelineForBestFit(ImportTimeline& timeline)
{
    timeline.fitToScreen();
}

void FileImporter_XB::f_runImport()
{
    for (;;) {
        platform::OpenPanelRequest panel;
        panel.title = CFStringToUTF8(KQTranslate(CFSTR("Open"), nullptr));
        const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(panel);
        if (!answer.confirmed || answer.path.empty()) {
            f_cancelImport();
            return;
        }
        NSError* error = nullptr;
        if (f_userChoseFile_error(answer.path, &error))
            break;
        if (!error)
            error = kq_errorWithDescription(KQTranslate(CFSTR("The selected file is invalid."), nullptr));
        runAlertForError(error, platform::AlertStyle::warning);
    }
    Importer_XB::f_runImport();
}

bool PasteboardImporter_XB::f_populateTimeline_error(ImportTimeline& timeline, NSError** error)
{
    const CFRef<CFStringRef> text = IMPORT__Copy_Clipboard_Text();
    if (text)
        return f_populateTimeline_fromPasteboardString_error(timeline, text.get(), error);
    XBLogWarning("no string in pasteboard");
    kq_putErrorInto_description_longDescription(
        error, KQTranslate(CFSTR("Could not get data from the pasteboard"), nullptr),
        KQTranslate(CFSTR("Please make sure you have copied the correct data to the pasteboard"), nullptr));
    return false;
}
