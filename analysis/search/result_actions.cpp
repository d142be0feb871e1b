#include "analysis/search/result_actions.h"

#include "analysis/search/result_groups.h"
#include "analysis/search/search_results_view.h"
#include "spreadsheet/spread_sheet.h"
#include "core/translation.h"
#include "moviemaking/making/list_from_timeline.h"
#include "movie/prep_items.h"
#include "objects/movie_organiser_wrapper.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "platform/appkit/prompt.h"
#include "model/timeline/time_line.h"

#include <string>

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

// What an action takes of the selected results (a collapsed selected group stands for all its
// results), else of every result: the results `take` gives something for. With no results, or none
// taken, the user is told and nothing is taken; when some are left out, the user chooses to go on
// with the others or not.
template <typename Taken, typename Take>
std::vector<Taken> userSelected(SearchResultsViewController_XB& results, Take take)
{
    std::vector<NSObject*> chosen = results.p_selectedResults();
    if (chosen.empty())
        chosen = results.p_allResults();
    if (chosen.empty()) {
        tell("There are no search results", nullptr);
        return {};
    }
    std::vector<Taken> taken;
    for (NSObject* result : chosen)
        if (Taken one = take(result))
            taken.push_back(one);
    if (taken.empty()) {
        tell("No valid instances",
             "The selected search results don't contain any valid instances. Only instances from timelines, sorters, "
             "and movie organisers can be used.");
        return {};
    }
    if (taken.size() < chosen.size()) {
        const platform::Alert ask{translatedUTF8("Some search results can not be used."),
                                  translatedUTF8("Only instances from timelines, sorters, and movie organisers can be "
                                                 "used. All other search results will be ignored."),
                                  {translatedUTF8("Continue"), translatedUTF8("Cancel")},
                                  platform::AlertStyle::warning};
        if (platform::prompts().runAlert(ask) != 0)
            return {};
    }
    return taken;
}

}  // namespace

std::vector<TimelineInstance_XB*> f_userSelectedInstanceResults(SearchResultsViewController_XB& results)
{
    return userSelected<TimelineInstance_XB*>(results, f_searchResultTimelineInstance);
}

std::vector<KQInstanceData*> f_userSelectedInstanceData(SearchResultsViewController_XB& results)
{
    return userSelected<KQInstanceData*>(results, f_searchResultInstanceData);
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

void f_sendResultsToSorter(const std::vector<KQInstanceData*>& instances)
{
    if (instances.empty())
        return;
    KQSpreadsheetWrapper* sorter = KQSpreadsheetWrapper::frontVisibleSpreadsheetOfType(KQSpreadsheetType_Sorter);
    if (!sorter)
        sorter = KQSpreadsheetWrapper::createNewSpreadsheetOfType_makeVisible(KQSpreadsheetType_Sorter, true);
    if (!sorter)
        return;
    for (const KQInstanceData* instance : instances)
        sorter->appendRowWithInstanceData(instance);
}

void f_sendResultsToOrganiser(const std::vector<KQInstanceData*>& instances)
{
    if (instances.empty())
        return;
    KQMovieOrganiserWrapper* organiser = KQMovieOrganiserWrapper::frontVisibleMovieOrganiser();
    if (!organiser)
        organiser = KQMovieOrganiserWrapper::createNewMovieOrganiserAndMakeVisible(true);
    if (!organiser)
        return;
    for (const KQInstanceData* instance : instances)
        organiser->appendRowWithInstanceData(instance);
}
