#include "script_manager.h"

#include "core/main_thread.h"
#include "diagnostics/file_logger.h"
#include "platform/appkit/services/machine_facts.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/developer_log.h"
#include "ui/web_pages.h"

#include <algorithm>
#include <chrono>

namespace {

double nowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

CFStringRef scriptDidFinishNoticeName() { return CFSTR("SCRIPT_didFinish_WX"); }

script_controller_WX& script_controller_WX::sharedManager()
{
    static script_controller_WX* manager = new script_controller_WX;
    return *manager;
}

void script_controller_WX::helpMenu()
{
    WEB__Open_Page_of_Site_Setting(CFSTR("KQScriptingHelpWebsite"), "/scripting");
}

script_data_threads_WX* script_controller_WX::copy_script_data() { return script_data_threads_WX::init(); }

script_data_cell_WX* script_controller_WX::copy_script_data_cell() { return script_data_cell_WX::init(); }

void script_controller_WX::add_script_data(script_data_threads_WX* record)
{
    std::lock_guard lock(lock_);
    script_objects_.push_back(record);
}

void script_controller_WX::remove_script_data(script_data_threads_WX* record)
{
    {
        std::lock_guard lock(graphLock_);
        lastInputs_.erase(record);
    }
    std::lock_guard lock(lock_);
    const auto found = std::find(script_objects_.begin(), script_objects_.end(), record);
    if (found == script_objects_.end()) {
        platform::developerLog(platform::LogLevel::Warning, "scripts", "remove_script_data: Script not found in list");
        return;
    }
    script_objects_.erase(found);
}

std::int32_t script_controller_WX::new_flag_number()
{
    std::lock_guard lock(lock_);
    return ++current_flag_number_in_instance_;
}

void script_controller_WX::reset_flag_number()
{
    std::lock_guard lock(lock_);
    current_flag_number_in_instance_ = 1;
}

void script_controller_WX::executeCodeAtEndOfScript(std::function<void()> block)
{
    std::lock_guard lock(lock_);
    scriptBlocks_.push_back(std::move(block));
}

bool script_controller_WX::scriptData_executeScript(script_data_threads_WX& asking, script_data_threads_WX& needed)
{
    {
        std::lock_guard lock(graphLock_);
        if (!waits_.addObject(&asking, &needed))
            return false;
        std::vector<const script_data_threads_WX*>& read = runInputs_[&asking];
        if (std::find(read.begin(), read.end(), &needed) == read.end())
            read.push_back(&needed);
    }
    needed.executeScript();
    std::lock_guard lock(graphLock_);
    waits_.removeEdgeForObject(&asking, &needed);
    return true;
}

KQScriptCodeWindowData* script_controller_WX::cachedCodeWindowData(const script_data_threads_WX& record,
                                                                   const std::u16string* title)
{
    std::lock_guard lock(codeWindowsLock_);
    const auto known = title ? runWindows_.end() : runWindows_.find(&record);
    const void* window = known == runWindows_.end() ? nullptr : known->second;
    for (const auto& data : codeWindows_)
        if (title ? data->title == *title : window && data->window == window)
            return data.get();
    return nullptr;
}

KQScriptCodeWindowData* script_controller_WX::codeWindowDataWithTitle(const script_data_threads_WX& record,
                                                                      const std::u16string* title)
{
    if (KQScriptCodeWindowData* cached = cachedCodeWindowData(record, title))
        return cached;
    // One worker at a time copies a window, so that the workers that start together and ask for
    // the same window wait for that one copy instead of each making their own. The main thread
    // never waits for a worker.
    std::unique_lock copying(windowCopyLock_, std::defer_lock);
    if (!core::isMainThread()) {
        copying.lock();
        if (KQScriptCodeWindowData* cached = cachedCodeWindowData(record, title))
            return cached;
    }
    std::unique_ptr<KQScriptCodeWindowData> made;
    dispatch_sync_main([&] {
        if (KQScriptCodeWindows* windows = scriptCodeWindows())
            made = windows->windowData(record, title);
    });
    if (!made)
        return nullptr;
    std::lock_guard lock(codeWindowsLock_);
    for (const auto& data : codeWindows_)
        if (data->window == made->window)
            return data.get();
    codeWindows_.push_back(std::move(made));
    return codeWindows_.back().get();
}

void script_controller_WX::applyChangesToAllCodeWindows()
{
    std::vector<std::unique_ptr<KQScriptCodeWindowData>> caches;
    {
        std::lock_guard lock(codeWindowsLock_);
        caches.swap(codeWindows_);
    }
    if (KQScriptCodeWindows* windows = scriptCodeWindows())
        for (const auto& data : caches)
            windows->apply(*data);
}

std::vector<CFRef<script_data_threads_WX*>> script_controller_WX::validRecordsShortestFirst()
{
    std::vector<CFRef<script_data_threads_WX*>> records;
    {
        std::lock_guard lock(lock_);
        for (script_data_threads_WX* record : script_objects_)
            if (record->isValidScript())
                records.push_back(CFRef<script_data_threads_WX*>::retain(record));
    }
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return a->script_code().size() < b->script_code().size();
    });
    return records;
}

void script_controller_WX::execute_scripts()
{
    {
        std::lock_guard lock(lock_);
        if (script_objects_.empty())
            return;
    }
    if (is_executing_) {
        execute_when_script_finished_ = true;
        return;
    }
    if (execute_timer_) {
        execute_timer_->invalidate();
        execute_timer_ = {};
    }
    execute_when_script_finished_ = false;
    is_executing_ = true;
    reset_flag_number();
    startTime_ = nowSeconds();

    if (runPreparation_)
        runPreparation_();
    scriptDispatchManager_ = KQDispatchManager::initWithMaximumSimultaneousScripts(kScriptSimultaneousRuns);
    scriptDispatchManager_->setDelegate(this);
    const std::vector<std::shared_ptr<const KQScriptTimeline>> timelines =
        timelineSource_ ? timelineSource_() : std::vector<std::shared_ptr<const KQScriptTimeline>>();

    runRecords_ = validRecordsShortestFirst();
    if (KQScriptCodeWindows* windows = scriptCodeWindows()) {
        std::lock_guard lock(codeWindowsLock_);
        for (const auto& record : runRecords_)
            runWindows_[record.get()] = windows->windowOf(*record);
    }
    for (const auto& record : runRecords_) {
        const bool failedBefore = !record->script_errors().empty();
        record->set_values_and_copy();
        record->setCheckSimpleErrors(!failedBefore);
        record->setTimelines(timelines);
        record->use_timeline_below_zero = useTimelineBelowZero_;
    }
    std::vector<script_data_threads_WX*> runnable;
    for (const auto& record : runRecords_)
        if (!record->script_code().empty())
            runnable.push_back(record.get());
    auto order = std::make_shared<KQScriptRunOrder>(lastInputsOf(runnable));
    // Workers beyond the processors the program may use only add threads to start and wake.
    const std::size_t workers = std::min({static_cast<std::size_t>(kScriptSimultaneousRuns), runnable.size(),
                                          static_cast<std::size_t>(platform::usableProcessorCount())});
    for (std::size_t k = 0; k < workers; ++k)
        scriptDispatchManager_->execute([order, runnable] {
            while (const std::optional<std::size_t> place = order->next()) {
                runnable[*place]->executeScript();
                order->finished(*place);
            }
        });
    scriptDispatchManager_->setAllBlocksAdded(true);
}

std::vector<std::vector<std::size_t>> script_controller_WX::lastInputsOf(const std::vector<script_data_threads_WX*>& records)
{
    std::unordered_map<const script_data_threads_WX*, std::size_t> places;
    for (std::size_t place = 0; place < records.size(); ++place)
        places.emplace(records[place], place);
    std::vector<std::vector<std::size_t>> inputs(records.size());
    std::lock_guard lock(graphLock_);
    runInputs_.clear();
    for (std::size_t place = 0; place < records.size(); ++place) {
        const auto read = lastInputs_.find(records[place]);
        if (read == lastInputs_.end())
            continue;
        for (const script_data_threads_WX* input : read->second)
            if (const auto found = places.find(input); found != places.end())
                inputs[place].push_back(found->second);
    }
    return inputs;
}

void script_controller_WX::keepInputsOfRun()
{
    std::lock_guard lock(graphLock_);
    for (const auto& record : runRecords_) {
        if (record->script_code().empty())
            continue;
        const auto read = runInputs_.find(record.get());
        if (read == runInputs_.end())
            lastInputs_.erase(record.get());
        else
            lastInputs_[record.get()] = std::move(read->second);
    }
    runInputs_.clear();
}

void script_controller_WX::execute_scripts_later(double seconds)
{
    if (execute_timer_)
        return;
    execute_timer_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(seconds, false, [this](NSTimer*) {
        execute_timer_ = {};
        execute_scripts();
    }));
}

void script_controller_WX::dispatchManagerDidFinish(KQDispatchManager&)
{
    dispatch_async_main([this] { finishRun(); });
}

void script_controller_WX::finishRun()
{
    if (execute_when_script_finished_)
        execute_scripts_later(kScriptRequestDuringRunDelay);
    is_executing_ = false;
    keepInputsOfRun();
    executeAllScriptCode();
    applyChangesToAllCodeWindows();
    showResultsOnButtons();
    runRecords_.clear();
    {
        std::lock_guard lock(codeWindowsLock_);
        runWindows_.clear();
    }
    scriptDispatchManager_.reset();
    dispatch_async_main([this] {
        NSNotificationCenter::defaultCenter()->postNotificationName(scriptDidFinishNoticeName(), this);
    });
    const double overallTime = nowSeconds() - startTime_;
    platform::developerLog(platform::LogLevel::Note, "scripts", "Scripts overall time = %f", overallTime);
    if (NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("KQUserDefaultAllowAutomateTestingKey")))
        KQFileLogger::writeScriptOverTimeToFile(overallTime);
}

void script_controller_WX::executeAllScriptCode()
{
    std::vector<std::function<void()>> blocks;
    {
        std::lock_guard lock(lock_);
        blocks.swap(scriptBlocks_);
    }
    for (const auto& block : blocks)
        block();
}

void script_controller_WX::showResultsOnButtons()
{
    if (!buttonResultHandler_)
        return;
    for (const auto& record : runRecords_) {
        CWButton* button = record->code_button();
        const std::optional<std::u16string> result = record->script_result();
        if (!button || !result || record->languageKind() == 2)
            continue;
        auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
            nullptr, reinterpret_cast<const UniChar*>(result->data()), static_cast<CFIndex>(result->size())));
        buttonResultHandler_(*button, text.get());
    }
}
