// The DFL import flow over the prompt service, the plist importers' destination accessory and the
// timeline model.
#include "importers/dfl/import.h"
#include "importers/shared/import_failures.h"

#include "core/text/translation.h"
#include "core/window_calls.h"
#include "diagnostics/analytics_reporter.h"
#include "diagnostics/feature_toggles.h"
#include "importers/shared/import_timeline.h"
#include "importers/plist/plist_import_accessory.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/array.h"

#include <filesystem>
#include <memory>

namespace {

CFRef<CFStringRef> cfString(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

void appendLabel(Time_Line__& timeline, SInt32 row, SInt32 instance, const KQModelLabel& label)
{
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(path.get(), cfString(label.name).get());
    if (label.group)
        CFArrayAppendValue(path.get(), cfString(*label.group).get());
    timeline.XLABEL__Add_CF_Array(row, instance, nullptr, 1, 14, 0, path.get());
}

// Lets the window show the whole timeline: a new one as long as its latest instance end.
void showWholeTimeline(Time_Line__& timeline, bool isNew)
{
    if (isNew)
        timeline.Set_Fake_Movie_Time_to_lastest_end_time_instance();
    double start = 0;
    double play = 0;
    double end = timeline.Get_Source_Movie_or_Fake_Duration_secs();
    timeline.Set_Movie_Times(start, play, end, 0);
    timeline.Note_Change(kTimelineChangeRows);
}

void showFailure(const KQDFLImportError& error)
{
    platform::Alert alert;
    alert.messageText = error.message;
    alert.informativeText = CFStringToUTF8(KQTranslate(CFSTR(""), nullptr));
    alert.buttons = {CFStringToUTF8(KQTranslate(CFSTR("OK"), nullptr))};
    IMPORT__Log_Failure(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(error.message)).get());
    platform::prompts().runAlert(alert);
}

}  // namespace

namespace KQDFLImportManager {

void appendRows(Time_Line__& timeline, const DFLRows& rows, bool split)
{
    for (const auto& modelRow : rows) {
        const SInt32 row = timeline.Add_Row();
        if (row <= 0)
            return;
        timeline.Set_Row_Name_cf(row, cfString(modelRow->name().value_or("")).get(), 0);
        if (modelRow->color())
            timeline.Set_Row_Colour_v2(row, *modelRow->color());
        SInt32 last = 0;
        double lastStart = 0;
        double lastEnd = 0;
        for (const auto& modelInstance : modelRow->instances()) {
            const double start = modelInstance->startTime();
            const double end = modelInstance->endTime();
            if (!split && last > 0 && lastEnd > start) {
                lastStart = std::min(lastStart, start);
                lastEnd = std::max(lastEnd, end);
                timeline.Set_Instance_Times(row, last, lastStart, lastEnd, 1);
            } else {
                last = std::max<SInt32>(timeline.Add_Instance(row, start, end, 1, 0), 0);
                lastStart = start;
                lastEnd = end;
            }
            if (last > 0)
                for (const KQModelLabel& label : modelInstance->labels())
                    appendLabel(timeline, row, last, label);
        }
        timeline.Note_Change(kTimelineChangeRows, row);
    }
}

void presentOpenPanel()
{
    PListImporterAccessoryViewController accessory;
    accessory.populateTimelineMenu();
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Open"), nullptr));
    request.accessory = accessory.view();
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed || answer.path.empty())
        return;
    accessory.takeAnswer(answer.accessory);

    KQDFLEventImporter importer;
    const auto [rows, error] = importer.importDFLXML(answer.path);
    if (error)
        return showFailure(*error);

    WindowRef destination = accessory.destinationTimeline();
    std::unique_ptr<ImportTimeline> created;
    if (!destination) {
        created.reset(ImportTimeline::make());
        if (!created)
            return;
        created->setTitle(cfString(std::filesystem::path(answer.path).stem().string()).get());
        destination = created->window();
    }
    Time_Line__* timeline = timelineOfWindow(destination);
    if (!timeline)
        return;
    appendRows(*timeline, rows, GZTFeatureToggleManager::sharedManager().dflImportSplitInstancesEnabled());
    if (created)
        created->fitToScreen();
    showWholeTimeline(*timeline, created != nullptr);
    if (created)
        created->show();
    else
        BringToFront_(destination);
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("NewTimeline", std::string(created ? "Yes" : "No"));
    KQAnalyticsReporter::logInfoWithOp_func("import", "DFL_XML", &attributes);
}

}  // namespace KQDFLImportManager
