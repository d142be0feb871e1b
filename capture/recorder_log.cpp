#include "capture/recorder_log.h"

#include "core/text/translation.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/string.h"

#include <algorithm>

namespace {

constexpr size_t kMostEntries = 1000;   // reaching it drops the oldest
constexpr size_t kEntriesDropped = 100;

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, CFSTR("capture error log")));
}

}  // namespace

KQRecorderLog::KQRecorderLog(ZBRecorderManager& manager)
    : recorderManager_(manager), self_(std::make_shared<KQRecorderLog*>(this))
{
    logs_.reserve(kMostEntries);
    recorderManager_.setDroppedSampleDelegate(this);
}

KQRecorderLog::~KQRecorderLog()
{
    *self_ = nullptr;
    if (recorderManager_.droppedSampleDelegate() == this)
        recorderManager_.setDroppedSampleDelegate(nullptr);
}

void KQRecorderLog::addLogDescription_type_time_exportIndex(const std::optional<std::string>& text, UInt32 type, double time,
                                                            UInt32 exportIndex)
{
    KQRecorderLogEntry entry{type, time, exportIndex, text ? *text : translated(CFSTR("Unknown error"))};
    if (exportIndex == 1)
        entry.description += " (" + translated(CFSTR("export")) + ")";
    // After the newest entry not later than this one: equal times keep their order of coming.
    const auto later = std::find_if(logs_.rbegin(), logs_.rend(), [time](const KQRecorderLogEntry& each) { return each.time <= time; });
    logs_.insert(later.base(), entry);
    if (logs_.size() >= kMostEntries) {
        logs_.erase(logs_.begin(), logs_.begin() + kEntriesDropped);
        if (delegate_)
            delegate_->recorderLogDidReorganize(this);
    }
    if (delegate_)
        delegate_->recorderLog_addedItem(this, entry);
}

void KQRecorderLog::reset()
{
    logs_.clear();
    if (delegate_)
        delegate_->recorderLogDidReorganize(this);
}

void KQRecorderLog::recorderManager_captureOutput_hasMissingSamples_count_duration(ZBRecorderManager*, UInt32 missing, UInt32,
                                                                                  double time)
{
    dispatch_async_main([self = self_, missing, time] {
        if (!*self)
            return;
        const std::string text = missing == 1 ? translated(CFSTR("dropped video frame"))
                                              : std::to_string(missing) + " " + translated(CFSTR("dropped video frames"));
        (*self)->addLogDescription_type_time_exportIndex(text, kRecorderLogWarning, time, 0);
    });
}
