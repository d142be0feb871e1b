#include "analysis/search/result_actions.h"

#include "analysis/search/result_groups.h"
#include "analysis/search/search_results_view.h"
#include "analysis/spreadsheet/sheet_fill.h"
#include "core/translation.h"
#include "movie/making/list_from_timeline.h"
#include "movie/organiser_services.h"
#include "movie/prep_items.h"
#include "objects/carbon_window.h"
#include "platform/appkit/prompt.h"
#include "timeline/model/instance.h"
#include "timeline/model/time_line.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

std::string translatedUTF8(const char* english)
{
    auto source = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    CFStringRef text = KQTranslate(source.get(), nullptr);
    return text ? CFStringToUTF8(text) : std::string(english);
}

void tell(const char* message, const char* detail)
{
    platform::prompts().runAlert(
        {translatedUTF8(message), detail ? translatedUTF8(detail) : std::string(), {}, platform::AlertStyle::critical});
}

WindowRef windowOf(const TimelineInstance_XB& instance)
{
    CarbonWindow_XB* window = instance.p_timeline()->p_window();
    return window ? window->p_underlyingWindowRef() : nullptr;
}

// Runs the copy with exactly the instances selected in their timelines, timeline after timeline in
// the order they first come, then gives each timeline its own selection back.
template <typename Copy>
void withOnlyTheseSelected(const std::vector<TimelineInstance_XB*>& instances, Copy copy)
{
    std::vector<Time_Line__*> timelines;
    for (TimelineInstance_XB* instance : instances)
        if (Time_Line__* timeline = instance->p_timeline()->p_underlyingTimeline();
            std::find(timelines.begin(), timelines.end(), timeline) == timelines.end())
            timelines.push_back(timeline);
    std::vector<std::pair<instance_STRUCT*, SInt32>> kept;
    for (Time_Line__* timeline : timelines)
        for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row)
            for (SInt32 n = 1; n <= timeline->Get_Number_Of_Instances_In_row_Abs(row); ++n)
                if (instance_STRUCT* record = timeline->Get_instance_struct_Handle(row, n)) {
                    kept.emplace_back(record, record->selected);
                    record->selected = 0;
                }
    for (TimelineInstance_XB* instance : instances)
        instance->setP_selected(true);
    for (Time_Line__* timeline : timelines)
        for (TimelineInstance_XB* instance : instances)
            if (instance->p_timeline()->p_underlyingTimeline() == timeline) {
                copy(windowOf(*instance));
                break;
            }
    for (const auto& [record, selected] : kept)
        record->selected = selected;
}

}  // namespace

std::vector<TimelineInstance_XB*> f_userSelectedInstanceResults(SearchResultsViewController_XB& results)
{
    std::vector<NSObject*> chosen = results.p_selectedResults();
    if (chosen.empty())
        chosen = results.p_allResults();
    if (chosen.empty()) {
        tell("There are no search results", nullptr);
        return {};
    }
    std::vector<TimelineInstance_XB*> instances;
    for (NSObject* result : chosen)
        if (TimelineInstance_XB* instance = f_searchResultTimelineInstance(result))
            instances.push_back(instance);
    if (instances.empty()) {
        tell("No valid instances",
             "The selected search results don't contain any valid instances. Only instances from timelines, sorters, "
             "and movie organisers can be used.");
        return {};
    }
    if (instances.size() < chosen.size()) {
        const platform::Alert ask{translatedUTF8("Some search results can not be used."),
                                  translatedUTF8("Only instances from timelines, sorters, and movie organisers can be "
                                                 "used. All other search results will be ignored."),
                                  {translatedUTF8("Continue"), translatedUTF8("Cancel")},
                                  platform::AlertStyle::warning};
        if (platform::prompts().runAlert(ask) != 0)
            return {};
    }
    return instances;
}

SInt32 f_makeMovieFromInstances(const std::vector<TimelineInstance_XB*>& instances)
{
    PREP_ITEM__Super_Class__ list;
    for (TimelineInstance_XB* instance : instances)
        PREP_ITEM__Copy_Single_Instance_into_Preparation_Items(*instance->p_timeline()->p_underlyingTimeline(),
                                                               static_cast<SInt32>(instance->p_rowIndex() + 1),
                                                               static_cast<SInt32>(instance->p_instanceIndex() + 1), list);
    if (list.Nu_Items() == 0)
        return -1;
    NSWindow* window = nullptr;
    WindowRef windowRef = nullptr;
    const FSRef none{};
    return list.PREP_ITEM__Create_Movie_from_Items___v2(&none, window, windowRef, 11, 0, CFSTR("searchWindow"));
}

void f_sendInstancesToSorter(const std::vector<TimelineInstance_XB*>& instances)
{
    withOnlyTheseSelected(instances, [](WindowRef timeline) {
        SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(timeline, 0, false);
    });
}

void f_sendInstancesToOrganiser(const std::vector<TimelineInstance_XB*>& instances)
{
    withOnlyTheseSelected(instances,
                          [](WindowRef timeline) { Copy_all_selected_instances_from_Timeline_to_Movie_Organiser(timeline); });
}
