#include "analysis/matrix/matrix_qmch_events.h"

#include "analysis/matrix/matrix_counting.h"
#include "platform/appkit/event_queue.h"
#include "platform/cf/developer_log.h"
#include "ui/dialogs/dialog_helpers.h"

#include <cstdio>
#include <memory>

OSStatus MATRIX__send_event(UInt32 kind, void* pointer)
{
    EventRef event = nullptr;
    OSStatus status = CreateEvent(nullptr, kEventClassQmCh, kind, GetCurrentEventTime(), kEventAttributeUserEvent, &event);
    if (status != noErr) {
        std::fprintf(stderr, "Error creating remote event - %d\n", static_cast<int>(status));
        return status;
    }
    if (pointer)
        status = SetEventParameter(event, kEventParamQmChStorage, typeVoidPtr, sizeof pointer, &pointer);
    if (status == noErr)
        status = PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
    if (status != noErr)
        std::fprintf(stderr, "Event sending error %d - Make sure event handler returns noErr\n", static_cast<int>(status));
    ReleaseEvent(event);
    return status;
}

namespace {

OSStatus storageOf(EventRef event, void*& pointer)
{
    pointer = nullptr;
    return GetEventParameter(event, kEventParamQmChStorage, typeVoidPtr, nullptr, sizeof pointer, nullptr, &pointer);
}

void showMoviesOfEvent(EventRef event)
{
    void* pointer = nullptr;
    if (const OSStatus status = storageOf(event, pointer); status != noErr) {
        platform::developerLog(platform::LogLevel::Warning, "matrix", "MATRIX__handle_QmCh_event: missing parameter err=%ld",
                               static_cast<long>(status));
        return;
    }
    if (!pointer) {
        platform::developerLog(platform::LogLevel::Warning, "matrix", "MATRIX__handle_QmCh_event: null parameter");
        return;
    }
    const auto number = CFRef<CFStringRef>::adopt(static_cast<CFStringRef>(pointer));
    matrix::showMoviesOfTimeline(CFStringGetIntValue(number.get()));
}

}  // namespace

bool MATRIX__handle_QmCh_event(EventRef event)
{
    switch (GetEventKind(event)) {
    case kQmChMatrix_count_finished: {
        void* pointer = nullptr;
        if (storageOf(event, pointer) == noErr)
            matrix::MATRIX__background_calculation_thread_finished(std::unique_ptr<matrix::CountJob>(static_cast<matrix::CountJob*>(pointer)));
        return true;
    }
    case kQmChMatrix_show_movies:
        showMoviesOfEvent(event);
        return true;
    default:
        return false;
    }
}
