#include "export_controller.h"

#include "core/durations.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "export_list.h"
#include "export_list_window.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/developer_log.h"

#include <algorithm>

namespace {

constexpr const char* kControllerModule = "movie/export/export_controller";

std::string convertingText()
{
    return CFStringToUTF8(KQTranslate(CFSTR("Converting movie..."), CFSTR("Export list row")));
}

}  // namespace

KQExportProgressController::KQExportProgressController(UInt32 exportId, std::shared_ptr<KQExportSessionList> list,
                                                       NSWindowController_mutliple_progress_WX* rows)
    : exportId_(exportId), list_(std::move(list)), rows_(rows)
{
    list_->delegate = this;
}

KQExportProgressController::~KQExportProgressController()
{
    release();
}

void KQExportProgressController::release()
{
    if (list_ && list_->delegate == this)
        list_->delegate = nullptr;
    list_.reset();
}

void KQExportProgressController::setUp()
{
    if (!list_)
        return;
    if (list_->progress() == 0)
        rows_->progress_export_percent(exportId_, 0);
    for (std::size_t index = 0; index < list_->exportSessionsCount(); ++index)
        rows_->add_export(exportId_);
}

void KQExportProgressController::exportSessionList_exportAdded(KQExportSessionList*, KQExportSession*)
{
    std::weak_ptr<KQExportProgressController> weak = weak_from_this();
    dispatch_async_main([weak] {
        if (auto self = weak.lock())
            self->rows_->add_export(self->exportId_);
    });
}

void KQExportProgressController::exportSessionList_progress(KQExportSessionList*, float progress)
{
    if (rows_->is_cancelling(exportId_) || rows_->is_finished(exportId_))
        return;
    const double now = Secs();
    if (startTime_ == 0)
        startTime_ = now;
    rows_->progress_export_percent(exportId_, progress);
    if (progress - startProgress_ > 0) {
        const auto remaining =
            static_cast<UInt32>((1 - progress) * (now - startTime_) / (progress - startProgress_));
        rows_->setExplanation(localised_describe_time_remaining_show_seconds_below(remaining, 60), exportId_);
    }
}

void KQExportProgressController::exportSessionListFinished(KQExportSessionList*)
{
    auto keep = shared_from_this();
    if (delegate)
        delegate->exportProgressControllerFinished(this);
    rows_->finished_all_exports(exportId_);
    release();
}

void KQExportProgressController::exportSessionListCancelled(KQExportSessionList*)
{
    auto keep = shared_from_this();
    if (delegate)
        delegate->exportProgressControllerFinished(this);
    release();
}

void KQExportProgressController::exportSessionList_error(KQExportSessionList*, const KQExportError& error)
{
    auto keep = shared_from_this();
    rows_->errorExport(exportId_, error.message());
    if (rows_ == NSWindowController_mutliple_progress_WX::sharedManager())
        KQExportListWindowController::sharedManager()->showWindow();
    if (delegate)
        delegate->exportProgressControllerFinished(this);
    platform::developerLog(platform::LogLevel::Note, kControllerModule, "Export error: %s", error.message().c_str());
}

KQExportController* KQExportController::defaultManager()
{
    static KQExportController* const controller =
        new KQExportController(NSWindowController_mutliple_progress_WX::sharedManager());
    return controller;
}

KQExportController::KQExportController(NSWindowController_mutliple_progress_WX* rows) : rows_(rows) {}

UInt32 KQExportController::addExportSessionList_withDescription_exportURL_allowPause(
    std::shared_ptr<KQExportSessionList> list, const std::string& description, const std::string& exportPath,
    bool allowPause)
{
    const UInt32 id = rows_->get_export_id_for_path_show_window_allowPause_description(exportPath, true, allowPause, description);
    addExportSessionList_withExportId(std::move(list), id);
    return id;
}

void KQExportController::addExportSessionList_withExportId(std::shared_ptr<KQExportSessionList> list, UInt32 exportId)
{
    std::weak_ptr<KQExportSessionList> weak = list;
    // The row is told of the cancel too, so that it does not stay "Cancelling...".
    rows_->setCancelBlock(
        [weak, rows = rows_, exportId] {
            if (auto held = weak.lock())
                held->cancelExports();
            rows->cancelled_export(exportId);
        },
        exportId);
    rows_->setPauseBlock(
        [weak] {
            if (auto held = weak.lock())
                held->pauseExports(true);
        },
        exportId);
    rows_->setResumeBlock(
        [weak] {
            if (auto held = weak.lock())
                held->pauseExports(false);
        },
        exportId);
    rows_->setProgressBlock(
        [weak] {
            auto held = weak.lock();
            return held ? held->progress() : 0.0f;
        },
        exportId);
    enqueue(exportId, std::move(list));
}

void KQExportController::enqueue(UInt32 exportId, std::shared_ptr<KQExportSessionList> list)
{
    auto controller = std::make_shared<KQExportProgressController>(exportId, std::move(list), rows_);
    controller->delegate = this;
    queue_.push_back(controller);
    controller->setUp();
    if (queue_.size() == 1)
        start(*controller);
}

void KQExportController::start(KQExportProgressController& controller)
{
    rows_->setExplanation(convertingText(), controller.exportId());
    if (const auto& list = controller.exportSessionList())
        list->startExports();
}

void KQExportController::addExportSession_withExportId(std::shared_ptr<KQExportSession> session, UInt32 exportId)
{
    if (auto list = exportSessionListWithExportId(exportId))
        list->addExportSession(std::move(session));
    else
        addExportSessionList_withExportId(std::make_shared<KQExportSessionList>(std::move(session)), exportId);
}

std::shared_ptr<KQExportSessionList> KQExportController::exportSessionListWithExportId(UInt32 exportId) const
{
    const auto controller = exportProgressControllerWithExportId(exportId);
    return controller ? controller->exportSessionList() : nullptr;
}

std::shared_ptr<KQExportProgressController> KQExportController::exportProgressControllerWithExportId(UInt32 exportId) const
{
    auto found = std::find_if(queue_.begin(), queue_.end(), [exportId](const auto& c) { return c->exportId() == exportId; });
    return found == queue_.end() ? nullptr : *found;
}

void KQExportController::allExportsAddedWithExportId(UInt32 exportId)
{
    const auto list = exportSessionListWithExportId(exportId);
    if (!list || list->exportSessionsCount() == 0)
        rows_->finished_all_exports(exportId);
}

void KQExportController::exportProgressControllerFinished(KQExportProgressController* controller)
{
    const bool wasRunning = !queue_.empty() && queue_.front().get() == controller;
    std::erase_if(queue_, [controller](const auto& held) { return held.get() == controller; });
    if (wasRunning && !queue_.empty())
        start(*queue_.front());
}
