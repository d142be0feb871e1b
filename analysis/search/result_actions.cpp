#include "analysis/search/result_actions.h"

#include "analysis/search/result_groups.h"
#include "analysis/search/search_results_view.h"
#include "spreadsheet/spread_sheet.h"
#include "core/text/bytestrings.h"
#include "core/files/file_paths.h"
#include "core/text/translation.h"
#include "moviemaking/making/list_from_timeline.h"
#include "movie/prep_items.h"
#include "objects/movie_organiser_wrapper.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "platform/appkit/controls/prompt.h"
#include "model/timeline/time_line.h"

#include <algorithm>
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

// The movie of the list's items, as the find window makes it; -1 without items.
SInt32 makeSearchMovie(PREP_ITEM__Super_Class__& list)
{
    if (list.Nu_Items() == 0)
        return -1;
    NSWindow* window = nullptr;
    WindowRef windowRef = nullptr;
    const FSRef none{};
    return list.PREP_ITEM__Create_Movie_from_Items___v2(&none, window, windowRef, 11, 0, CFSTR("searchWindow"));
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
    return makeSearchMovie(list);
}

SInt32 f_makeMovieFromInstanceData(const std::vector<KQInstanceData*>& instances)
{
    PREP_ITEM__Super_Class__ list;
    for (const KQInstanceData* instance : instances) {
        FSRef file{};
        if (!instance->movieURL() || FILE__Copy_NSURL_to_FSRef(instance->movieURL(), &file) != 0)
            continue;
        const SInt32 number = list.PREP_ITEM__Add_Item();
        PREP_Item___ITEM_class& item = *list.Item(number);
        item.c_movie_FSRef = file;
        item.c_item_number = number;
        item.c_instance_number = static_cast<SInt32>(instance->instanceNumber());
        item.c_start_secs = std::max(instance->startTime(), 0.0);
        item.c_end_secs = std::max(instance->endTime(), item.c_start_secs);
        if (instance->code())
            item.c_row_Name_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, instance->code()));
        if (const NSColor* colour = instance->codeColor())
            item.c_row_colour = {static_cast<UInt16>(colour->redComponent() * 65535), static_cast<UInt16>(colour->greenComponent() * 65535),
                                 static_cast<UInt16>(colour->blueComponent() * 65535)};
        if (CFStringRef note = instance->transcription(); note && CFStringGetLength(note) > 0)
            item.c_free_texts.GArray_Append_Item(note);
        if (CFStringRef id = instance->uniqueId())
            CFStringGetPascalString(id, item.c_unique_instance_ID, sizeof item.c_unique_instance_ID, kCFStringEncodingUTF8);
        CFArrayRef labels = instance->labels();
        for (CFIndex n = 0; n < CFArrayGetCount(labels); ++n) {
            const auto* label = static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, n));
            if (!label->name() || CFStringGetLength(label->name()) == 0)
                continue;
            item.c_labels.GArray_Append_Item(label->name());
            const auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
            CFArrayAppendValue(path.get(), label->name());
            if (label->group() && CFStringGetLength(label->group()) > 0)
                CFArrayAppendValue(path.get(), label->group());
            item.c_label_groups.GArray_Append_Item(path.get());
        }
    }
    return makeSearchMovie(list);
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
