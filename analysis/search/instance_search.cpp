#include "analysis/search/instance_search.h"

#include "analysis/search/timeline_records.h"

#include "objects/sorter_instance.h"
#include "spreadsheet/spread_sheet.h"
#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/main_thread.h"
#include "core/window_types.h"
#include "core/text/translation.h"
#include "objects/instance_label.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "core/logging.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

constexpr CFTypeID kInstanceSearchTypeID = 0x494E5343;   // 'INSC'

const CFStringRef kInstanceSourceKey = CFSTR("InstanceSearch_XB.p_searchSource");
const CFStringRef kInstanceFilterKey = CFSTR("InstanceSearch_XB.p_filter");
const CFStringRef kInstancePathKey = CFSTR("InstanceSearch_XB.p_searchPath");
const CFStringRef kInstanceIgnoreCaseKey = CFSTR("InstanceSearch_XB.p_ignoreCase");
const CFStringRef kInstanceIgnoreWhitespaceKey = CFSTR("InstanceSearch_XB.p_ignoreWhitespace");
const CFStringRef kInstanceUseWildcardsKey = CFSTR("InstanceSearch_XB.p_useWildcards");
const CFStringRef kInstanceTrimWhitespaceKey = CFSTR("InstanceSearch_XB.p_trimWhitespace");
const CFStringRef kInstanceOnlySelectedKey = CFSTR("InstanceSearch_XB.p_onlySearchSelectedCategories");
const CFStringRef kConvertWhileSearchingKey = CFSTR("FindWindow.ConvertTimelinesToXMLWhileSearching");
constexpr double kFolderScanPoll = 0.1;

std::string instanceSearchHomeFolder()
{
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

// A timeline can be searched when it is open whole in a visible window, or opened from its file only.
bool searchableTimeline(Timeline_XB* timeline)
{
    if (!timeline || !timeline->p_isAlive())
        return false;
    if (!timeline->p_isFullyOpen())
        return true;
    CarbonWindow_XB* window = timeline->p_window();
    return window && window->p_visible();
}

// Whether the file lies inside the folder.
bool fileLiesInFolder(const std::string& file, const std::string& folder)
{
    if (folder.empty() || file.empty())
        return false;
    const auto relative = std::filesystem::path(file).lexically_normal().lexically_relative(
        std::filesystem::path(folder).lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

std::string translatedText(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

// The user's answer to converting the older timelines a search meets; a ticked box keeps it.
bool askUserIfOldTimelinesShouldBeConvertedToPlist()
{
    platform::Alert alert{translatedText(CFSTR("Convert found timelines to XML format?")),
                          translatedText(CFSTR("A search has found timelines that are in an old format. Converting these "
                                               "timelines to the new XML format will improve the speed of future searches. "
                                               "Do you wish to convert all timelines found in this search to the new XML "
                                               "format?")),
                          {translatedText(CFSTR("Convert To XML Format")), translatedText(CFSTR("Keep Old Format"))},
                          platform::AlertStyle::informational};
    platform::AccessoryControl suppress;
    suppress.label = translatedText(CFSTR("Do not show this message again"));
    alert.accessory.push_back(suppress);
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
    const bool convert = answer.button == 0;
    if (!answer.accessory.empty() && answer.accessory[0].choice == 1) {
        NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
        defaults->setBool_forKey(convert, kConvertWhileSearchingKey);
        defaults->synchronize();
    }
    return convert;
}

}  // namespace

// ---- _XBDummySearchWindow

std::unique_ptr<_XBDummySearchWindow> _XBDummySearchWindow::initWithResults_timelineURL(const OnDiskResults& results,
                                                                                      CFURLRef timelineURL)
{
    if (results.empty() || !timelineURL) {
        core::cocoa::assertionFailed("results && timelineURL");
        return nullptr;
    }
    return std::unique_ptr<_XBDummySearchWindow>(new _XBDummySearchWindow(results, timelineURL));
}

XBOnDiskTimelineInstance* _XBDummySearchWindow::f_nextInstance()
{
    return next_ < results_.size() ? results_[next_++].get() : nullptr;
}

// ---- TimelineInstanceSearchableWindow_XB

TimelineInstanceSearchableWindow_XB::TimelineInstanceSearchableWindow_XB(Timeline_XB* timeline, bool onlySelectedRows)
    : timeline_(CFRef<Timeline_XB*>::retain(timeline)), onlySelectedRows_(onlySelectedRows)
{
}

TimelineInstance_XB* TimelineInstanceSearchableWindow_XB::f_nextInstance()
{
    if (!timeline_) {
        XBLogError("m_timeline was nil");
        return nullptr;
    }
    if (!timeline_->p_isAlive())
        return nullptr;
    while (currentRow_ < timeline_->p_numRows()) {
        TimelineRow_XB* row = timeline_->f_rowAtIndex(currentRow_);
        // Counting is a pass over the row: counted when the walk enters the row and at the end of
        // the count, which finds instances added meanwhile.
        if (row && currentInstance_ >= rowCount_)
            rowCount_ = row->p_numInstances();
        if (!row || currentInstance_ >= rowCount_ || (onlySelectedRows_ && !row->p_selected())) {
            ++currentRow_;
            currentInstance_ = 0;
            rowCount_ = 0;
            continue;
        }
        if (TimelineInstance_XB* instance = row->f_instanceAtIndex(currentInstance_++))
            return instance;
    }
    return nullptr;
}

std::shared_ptr<const InstanceRecords_XB> TimelineInstanceSearchableWindow_XB::f_nextRecords(size_t& first, bool readsNotes)
{
    static const std::vector<InstanceRecord_XB> noRecords;
    Time_Line__* model = timeline_ ? timeline_->p_underlyingTimeline() : nullptr;
    if (!model)
        return nullptr;
    while (currentRow_ < timeline_->p_numRows()) {
        const row_struct* row = model->Get_Handle_to_row_struct(static_cast<SInt32>(currentRow_ + 1));
        if (row && (!onlySelectedRows_ || row->selected)) {
            auto records = TimelineRecords_XB::shared().recordsOfRow(*model, currentRow_, readsNotes);
            const std::vector<InstanceRecord_XB>& list = records ? records->records() : noRecords;
            const auto unwalked = std::ranges::lower_bound(list, currentInstance_, {}, &InstanceRecord_XB::instance);
            if (unwalked != list.end()) {
                first = static_cast<size_t>(unwalked - list.begin());
                currentInstance_ = list.back().instance + 1;
                return records;
            }
        }
        ++currentRow_;
        currentInstance_ = 0;
    }
    return nullptr;
}

TimelineInstance_XB* TimelineInstanceSearchableWindow_XB::copyInstanceForRecord(const InstanceRecord_XB& record) const
{
    if (!timeline_ || !timeline_->p_isAlive())
        return nullptr;
    return TimelineInstance_XB::initWithInstanceIndex_ofRow_ofTimeline(record.instance, record.row, timeline_.get());
}

// ---- MovieOrganiserInstanceSearchableWindow_XB

MovieOrganiserInstanceSearchableWindow_XB::MovieOrganiserInstanceSearchableWindow_XB(MovieOrganiser_XB* organiser)
    : organiser_(CFRef<MovieOrganiser_XB*>::retain(organiser))
{
}

MovieOrganiserInstance_XB* MovieOrganiserInstanceSearchableWindow_XB::f_nextInstance()
{
    if (!organiser_->p_underlyingOrganiser())
        return nullptr;
    while (currentRow_ < organiser_->p_numRows()) {
        const auto row = CFRef<MovieOrganiserRow_XB*>::adopt(
            MovieOrganiserRow_XB::initWithRowIndex_ofOrganiser(currentRow_, organiser_.get()));
        if (currentInstance_ >= row->p_numInstances()) {
            ++currentRow_;
            currentInstance_ = 0;
            continue;
        }
        return core::cocoa::autoreleased(MovieOrganiserInstance_XB::initWithInstanceIndex_ofRow_ofOrganiser(
            currentInstance_++, currentRow_, organiser_.get()));
    }
    return nullptr;
}

MutableInstance_XB* SorterInstanceSearchableWindow_XB::f_nextInstance()
{
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(sorter_);
    if (!sheet || currentRow_ >= static_cast<UInt32>(sheet->c_nu_Rows))
        return nullptr;
    const SInt32 rowNum = static_cast<SInt32>(currentRow_++) + 1;
    return core::cocoa::autoreleased(
        SorterInstance_XB::initWithSpreadsheetRow(KQSpreadsheetRowWrapper::bindToRowNum_ofSpreadsheet(rowNum, sheet)));
}

CFDictionaryRef f_copyInstanceSearchValues(const Instance_XB* instance)
{
    InstanceSearchValues_XB values{{}, {}, instance->p_code(), instance->p_instanceNote(), instance->p_startTime(),
                                   instance->p_endTime()};
    for (UInt32 i = 0; i < instance->p_numLabels(); ++i)
        if (const KQInstanceLabel* label = instance->f_labelAtIndex(i)) {
            values.names.push_back(label->name());
            values.groups.push_back(label->group());
        }
    return f_copySearchValues(values);
}

// ---- InstanceSearch_XB: making, options, archive

InstanceSearch_XB::InstanceSearch_XB()
    : filter_(CFRef<NSPredicate*>::adopt(f_defaultFilter())), searchPath_(instanceSearchHomeFolder())
{
    f_registerSearchFunctions();
}

InstanceSearch_XB* InstanceSearch_XB::init()
{
    auto* search = new InstanceSearch_XB;
    search->f_updateRealFilter();
    return search;
}

NSPredicate* InstanceSearch_XB::f_defaultFilter()
{
    f_registerSearchFunctions();
    auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(CFSTR("p_allLabels.name")));
    auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(CFSTR("")));
    auto contains = CFRef<NSComparisonPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(
        left.get(), right.get(), NSAnyPredicateModifier, NSContainsPredicateOperatorType, 0));
    return NSCompoundPredicate::initWithType_subpredicates(NSOrPredicateType, {contains.get()});
}

void InstanceSearch_XB::setP_filter(NSPredicate* filter)
{
    filter_ = filter ? CFRef<NSPredicate*>::retain(filter) : CFRef<NSPredicate*>::adopt(f_defaultFilter());
    f_updateRealFilter();
}

void InstanceSearch_XB::setP_searchSource(SInt32 source)
{
    if (source < InstanceSearchSourceFrontTimeline || source > InstanceSearchSourceFolder) {
        XBLogWarning("unrecognised search source (%i). ignoring.", static_cast<int>(source));
        return;
    }
    searchSource_ = source;
}

void InstanceSearch_XB::setP_searchPath(const std::string& path)
{
    searchPath_.clear();
    if (path.empty())
        return;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        XBLogWarning("no file/folder at path \"%s\". setting to nil.", path.c_str());
    else if (!std::filesystem::is_directory(status))
        XBLogWarning("there is a file at path \"%s\" when expecting a folder. setting to nil.", path.c_str());
    else
        searchPath_ = path;
}

void InstanceSearch_XB::setP_ignoreCase(bool value)
{
    options_.ignoreCase = value;
    f_updateRealFilter();
}

void InstanceSearch_XB::setP_ignoreWhitespace(bool value)
{
    options_.ignoreWhitespace = value;
    f_updateRealFilter();
}

void InstanceSearch_XB::setP_trimWhitespace(bool value)
{
    options_.trimWhitespace = value;
    f_updateRealFilter();
}

void InstanceSearch_XB::setP_useWildcards(bool value)
{
    options_.useWildcards = value;
    f_updateRealFilter();
}

void InstanceSearch_XB::encodeWithCoder(NSCoder* coder) const
{
    if (!coder->allowsKeyedCoding()) {
        XBLogError("only supports keyed archivers");
        return;
    }
    coder->encodeInt64_forKey(searchSource_, kInstanceSourceKey);
    coder->encodeObject_forKey(filter_.get(), kInstanceFilterKey);
    auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(searchPath_));
    coder->encodeObject_forKey(searchPath_.empty() ? nullptr : static_cast<const NSObject*>(static_cast<const void*>(path.get())),
                               kInstancePathKey);
    coder->encodeBool_forKey(options_.ignoreCase, kInstanceIgnoreCaseKey);
    coder->encodeBool_forKey(options_.ignoreWhitespace, kInstanceIgnoreWhitespaceKey);
    coder->encodeBool_forKey(options_.useWildcards, kInstanceUseWildcardsKey);
    coder->encodeBool_forKey(options_.trimWhitespace, kInstanceTrimWhitespaceKey);
    coder->encodeBool_forKey(onlySelectedRows_, kInstanceOnlySelectedKey);
}

NSObject* InstanceSearch_XB::decode(NSCoder* decoder)
{
    if (!decoder->allowsKeyedCoding()) {
        XBLogError("only supports keyed archivers");
        return nullptr;
    }
    auto* search = new InstanceSearch_XB;
    search->setP_searchSource(static_cast<SInt32>(decoder->decodeInt64ForKey(kInstanceSourceKey)));
    search->filter_ = CFRef<NSPredicate*>::retain(NSPredicate::decodePredicate(decoder, kInstanceFilterKey));
    if (!search->filter_)
        search->filter_ = CFRef<NSPredicate*>::adopt(f_defaultFilter());
    auto* path = static_cast<const NSObject*>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, kInstancePathKey));
    search->setP_searchPath(path ? CFStringToUTF8(static_cast<CFStringRef>(static_cast<const void*>(path))) : std::string());
    search->options_.ignoreCase = decoder->decodeBoolForKey(kInstanceIgnoreCaseKey);
    search->options_.ignoreWhitespace = decoder->decodeBoolForKey(kInstanceIgnoreWhitespaceKey);
    search->options_.useWildcards = decoder->decodeBoolForKey(kInstanceUseWildcardsKey);
    search->options_.trimWhitespace = decoder->decodeBoolForKey(kInstanceTrimWhitespaceKey);
    search->onlySelectedRows_ = decoder->decodeBoolForKey(kInstanceOnlySelectedKey);
    search->f_updateRealFilter();
    return search;
}

const NSKeyedArchiveClass& InstanceSearch_XB::archiveClass()
{
    static const NSKeyedArchiveClass searchClass{"InstanceSearch_XB", &InstanceSearch_XB::decode};
    return searchClass;
}

InstanceSearch_XB* InstanceSearch_XB::copy() const
{
    return f_copyThroughArchive(this);
}

InstanceSearch_XB::~InstanceSearch_XB()
{
    f_stopFolderScan();
}

// ---- The folder scan

void InstanceSearch_XB::f_startFolderScanningThread()
{
    f_stopFolderScan();
    m_folderScanningThread = XBOnDiskTimelineSeacher::initWithSearchDirectory_searchPredicate_delegate(
        searchPath_.empty() ? instanceSearchHomeFolder() : searchPath_, realFilter_.get(), this);
    if (!m_folderScanningThread)
        return;
    if (searchPath_.empty())
        m_folderScanningThread->cancel();
    m_folderScanningThread->start();
}

void InstanceSearch_XB::f_stopFolderScan()
{
    if (!m_folderScanningThread)
        return;
    m_folderScanningThread->setDelegate(nullptr);
    m_folderScanningThread->cancel();
    m_folderScanningThread.reset();
}

bool InstanceSearch_XB::f_waitForFolderScan()
{
    if (!m_folderScanningThread)
        return false;
    if (m_folderScanningThread->isFinished()) {
        // Its last results may have come in after the last batch was taken: one more batch takes them.
        m_folderScanningThread.reset();
        return true;
    }
    if (p_cancelled()) {
        m_folderScanningThread->cancel();
        return false;
    }
    // The scan's questions and deliveries run on the main thread: a walk there lets them in.
    if (core::isMainThread())
        platform::eventPump().dispatchNextEvent(kFolderScanPoll);
    else
        std::this_thread::sleep_for(std::chrono::duration<double>(kFolderScanPoll));
    return true;
}

bool InstanceSearch_XB::shouldSearcherConvertOldTimelinesToPlistFormat(XBOnDiskTimelineSeacher*)
{
    if (!core::isMainThread()) {
        core::cocoa::assertionFailed("[NSThread isMainThread]");
        return false;
    }
    if (!Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("save_timeline_as_xml")))
        return false;
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    if (defaults->objectForKey(kConvertWhileSearchingKey))
        return defaults->boolForKey(kConvertWhileSearchingKey);
    return askUserIfOldTimelinesShouldBeConvertedToPlist();
}

bool InstanceSearch_XB::searcher_shouldSearchTimelineAtURL(XBOnDiskTimelineSeacher*, CFURLRef url)
{
    if (!core::isMainThread()) {
        core::cocoa::assertionFailed("[NSThread isMainThread]");
        return true;
    }
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    const std::string file = CFStringToUTF8(path.get());
    NSArray* open = Timeline_XB::f_allOpenTimelines();
    for (CFIndex i = 0; open && i < CFArrayGetCount(open); ++i) {
        auto* timeline = static_cast<Timeline_XB*>(const_cast<void*>(CFArrayGetValueAtIndex(open, i)));
        NSString* own = searchableTimeline(timeline) ? timeline->p_filePath() : nullptr;
        // Listed with the open timelines of the folder: walked in memory instead.
        if (own && std::filesystem::path(CFStringToUTF8(own)).lexically_normal() == std::filesystem::path(file).lexically_normal())
            return false;
    }
    return true;
}

void InstanceSearch_XB::searcher_foundResults_inTimelineAtURL(XBOnDiskTimelineSeacher*, const OnDiskResults& results,
                                                               CFURLRef url)
{
    if (auto window = _XBDummySearchWindow::initWithResults_timelineURL(results, url))
        windows_.push_back(std::move(window));
}

bool InstanceSearch_XB::isEqual(const NSObject* other) const
{
    auto* search = dynamic_cast<const InstanceSearch_XB*>(other);
    return search && !searchPath_.empty() && search->searchSource_ == searchSource_ &&
           search->filter_->isEqual(filter_.get()) && search->searchPath_ == searchPath_ &&
           search->options_.ignoreCase == options_.ignoreCase &&
           search->options_.ignoreWhitespace == options_.ignoreWhitespace &&
           search->options_.useWildcards == options_.useWildcards &&
           search->options_.trimWhitespace == options_.trimWhitespace && search->onlySelectedRows_ == onlySelectedRows_;
}

NSString* InstanceSearch_XB::copyDescription() const
{
    return realFilter_ ? realFilter_->copyDescription()
                       : const_cast<NSString*>(static_cast<const NSString*>(CFStringCreateWithUTF8("")));
}

CFTypeID InstanceSearch_XB::typeID() const
{
    return kInstanceSearchTypeID;
}

// ---- The evaluated predicate

void InstanceSearch_XB::f_updateRealFilter()
{
    realFilter_ = CFRef<NSPredicate*>::adopt(copyAndApplySearchOptions(filter_.get()));
    recordFilter_.reset();
}

NSPredicate* InstanceSearch_XB::copyAndApplySearchOptions(NSPredicate* predicate) const
{
    if (!predicate)
        return nullptr;
    if (auto* compound = dynamic_cast<NSCompoundPredicate*>(predicate)) {
        std::vector<CFRef<NSPredicate*>> rebuilt;
        std::vector<NSPredicate*> subpredicates;
        for (const auto& sub : compound->subpredicates()) {
            rebuilt.push_back(CFRef<NSPredicate*>::adopt(copyAndApplySearchOptions(sub.get())));
            subpredicates.push_back(rebuilt.back().get());
        }
        return NSCompoundPredicate::initWithType_subpredicates(compound->compoundPredicateType(), subpredicates);
    }
    if (auto* comparison = dynamic_cast<NSComparisonPredicate*>(predicate)) {
        NSExpression* left = comparison->leftExpression();
        NSExpression* subquery = left->expressionType() == NSFunctionExpressionType ? left->operand() : nullptr;
        if (!subquery || subquery->expressionType() != NSSubqueryExpressionType)
            return f_copyComparisonApplyingSearchOptions(comparison, options_);
        // A count over labels: the options apply inside the subquery.
        auto inner = CFRef<NSPredicate*>::adopt(copyAndApplySearchOptions(subquery->predicate()));
        auto rebuilt = CFRef<NSExpression*>::adopt(
            NSExpression::expressionForSubquery(subquery->collection(), subquery->variable(), inner.get()));
        auto function = CFRef<NSExpression*>::adopt(NSExpression::expressionForFunction(left->function(), rebuilt.get()));
        return NSComparisonPredicate::initWithLeftExpression(function.get(), comparison->rightExpression(),
                                                             comparison->comparisonPredicateModifier(),
                                                             comparison->predicateOperatorType(), comparison->options());
    }
    return f_copyUnhandledPredicateForSearch(predicate);
}

// ---- The walk

std::vector<Timeline_XB*> InstanceSearch_XB::f_timelinesToSearch() const
{
    std::vector<Timeline_XB*> timelines;
    if (searchSource_ == InstanceSearchSourceFrontTimeline) {
        if (Timeline_XB* front = Timeline_XB::f_timelineAtFront(); searchableTimeline(front))
            timelines.push_back(front);
        return timelines;
    }
    NSArray* open = Timeline_XB::f_allOpenTimelines();
    for (CFIndex i = 0; open && i < CFArrayGetCount(open); ++i) {
        auto* timeline = static_cast<Timeline_XB*>(const_cast<void*>(CFArrayGetValueAtIndex(open, i)));
        if (!searchableTimeline(timeline))
            continue;
        if (searchSource_ == InstanceSearchSourceFolder) {
            NSString* file = timeline->p_filePath();
            if (!file || !fileLiesInFolder(CFStringToUTF8(file), searchPath_))
                continue;
        }
        timelines.push_back(timeline);
    }
    return timelines;
}

void InstanceSearch_XB::f_rewind()
{
    f_stopFolderScan();
    f_clearCancel();
    listed_ = false;
    windows_.clear();
    nextInstance_ = {};
    nextValues_ = {};
    records_ = {};
    nextRecord_ = 0;
    sifted_ = {};
}

std::unique_ptr<InstanceSearchableWindow_XB> InstanceSearch_XB::f_searchableWindowForWindowRef(WindowRef window) const
{
    switch (windowType_F(window)) {
    case TIMELINE_WINDOW:
        if (Timeline_XB* timeline = Timeline_XB::f_timelineWithWindowRef(window); searchableTimeline(timeline))
            return std::make_unique<TimelineInstanceSearchableWindow_XB>(timeline, onlySelectedRows_);
        return nullptr;
    case MOVIE_ORGANISER_WINDOW:
        if (MovieOrganiser_XB* organiser = MovieOrganiser_XB::f_movieOrganiserWithWindowRef(window);
            organiser && organiser->p_window()->p_visible())
            return std::make_unique<MovieOrganiserInstanceSearchableWindow_XB>(organiser);
        return nullptr;
    case SPREAD_SHEET_WINDOW:
        if (const SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
            sheet && sheet->c_Variation == KQSpreadsheetType_Sorter && IsWindowVisible(window))
            return std::make_unique<SorterInstanceSearchableWindow_XB>(window);
        return nullptr;
    default:
        return nullptr;
    }
}

void InstanceSearch_XB::f_saveAllWindowsToSearch()
{
    const bool frontOnly = searchSource_ == InstanceSearchSourceFrontWindow;
    if (!frontOnly && searchSource_ != InstanceSearchSourceAllWindows) {
        for (Timeline_XB* timeline : f_timelinesToSearch())
            windows_.push_back(std::make_unique<TimelineInstanceSearchableWindow_XB>(timeline, onlySelectedRows_));
        if (searchSource_ == InstanceSearchSourceFolder)
            f_startFolderScanningThread();
        return;
    }
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (auto searchable = f_searchableWindowForWindowRef(window->windowRef_())) {
            windows_.push_back(std::move(searchable));
            if (frontOnly)
                return;
        }
    }
    // Timelines opened from their file only have no window: they follow the windows.
    NSArray* open = Timeline_XB::f_allOpenTimelines();
    for (CFIndex i = 0; open && i < CFArrayGetCount(open); ++i) {
        auto* timeline = static_cast<Timeline_XB*>(const_cast<void*>(CFArrayGetValueAtIndex(open, i)));
        if (!timeline->p_isAlive() || timeline->p_isFullyOpen())
            continue;
        windows_.push_back(std::make_unique<TimelineInstanceSearchableWindow_XB>(timeline, onlySelectedRows_));
        if (frontOnly)
            return;
    }
}

bool InstanceSearch_XB::f_takeNextBatch()
{
    NSAutoreleasePool pool;
    nextInstance_ = {};
    nextValues_ = {};
    nextIsMatch_ = false;
    records_.reset();
    nextRecord_ = 0;
    sifted_ = {};
    if (!listed_) {
        listed_ = true;
        f_saveAllWindowsToSearch();
    }
    while (!windows_.empty()) {
        if (auto* timeline = dynamic_cast<TimelineInstanceSearchableWindow_XB*>(windows_.front().get())) {
            if ((records_ = timeline->f_nextRecords(nextRecord_, recordFilter_->readsNotes())))
                return true;
        } else if (Instance_XB* instance = windows_.front()->f_nextInstance()) {
            nextInstance_ = CFRef<Instance_XB*>::retain(instance);
            nextIsMatch_ = windows_.front()->resultsAlreadyFiltered();
            if (!nextIsMatch_)
                nextValues_ = CFRef<CFDictionaryRef>::adopt(f_copyInstanceSearchValues(instance));
            return true;
        }
        windows_.erase(windows_.begin());
    }
    return false;
}

NSObject* InstanceSearch_XB::f_next(bool onlyFound, bool* found)
{
    if (found)
        *found = false;
    if (!realFilter_) {
        core::cocoa::assertionFailed("m_realFilter");
        return nullptr;
    }
    if (!recordFilter_)
        recordFilter_ = std::make_unique<InstanceRecordFilter_XB>(realFilter_.get());
    const auto onMain = [](auto&& work) {
        if (core::isMainThread())
            work();
        else
            dispatch_sync_main(work);
    };
    while (!(onlyFound && p_cancelled())) {
        const size_t count = records_ ? records_->records().size() : 0;
        while (nextRecord_ < count) {
            if (onlyFound && (nextRecord_ = recordFilter_->nextMatch(*records_, nextRecord_, sifted_)) == count)
                break;
            const InstanceRecord_XB& record = records_->records()[nextRecord_++];
            const bool matched = onlyFound || recordFilter_->matches(*records_, record);
            bool gone = false;
            onMain([&] {
                auto* window = static_cast<TimelineInstanceSearchableWindow_XB*>(windows_.front().get());
                nextInstance_ = CFRef<Instance_XB*>::adopt(window->copyInstanceForRecord(record));
                gone = !nextInstance_;
                if (gone) {
                    windows_.erase(windows_.begin());
                    records_.reset();
                    nextRecord_ = 0;
                    sifted_ = {};
                }
            });
            if (gone)
                break;
            if (found)
                *found = matched;
            return nextInstance_.get();
        }
        bool more = false;
        onMain([&] { more = f_takeNextBatch(); });
        if (!more) {
            if (f_waitForFolderScan())
                continue;
            return nullptr;
        }
        if (!nextInstance_)
            continue;
        const bool matched = nextIsMatch_ || realFilter_->evaluateWithObject(nextValues_.get());
        if (onlyFound && !matched)
            continue;
        if (found)
            *found = matched;
        return nextInstance_.get();
    }
    return nullptr;
}

NSObject* InstanceSearch_XB::f_nextObject(bool* found)
{
    return f_next(false, found);
}

NSObject* InstanceSearch_XB::f_nextFoundObject()
{
    return f_next(true, nullptr);
}
