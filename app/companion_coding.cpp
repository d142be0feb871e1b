#include "app/companion_coding.h"

#include "core/window_types.h"
#include "diagnostics/feature_toggles.h"
#include "model/timeline/time_line.h"
#include "movie/movie_board.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/null.h"
#include "remote/companion_link.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Instances at or past this start are deleted ones.
constexpr double kDeletedInstanceStart = 36000000.0;

std::unique_ptr<HTTPResponseObject> status(int code)
{
    return std::make_unique<HTTPStatusCodeResponse>(code);
}

std::unique_ptr<HTTPResponseObject> timelineJSON(KQTimelineWrapper* timeline)
{
    return std::make_unique<HTTPJSONResponse>(timeline ? timeline->jsonTextPieces().value_or(KQTimelineWrapper::TextPieces())
                                                       : KQTimelineWrapper::TextPieces());
}

CFRef<CFStringRef> text(const std::string& value)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(value));
}

bool isTimelineTime(double seconds)
{
    return seconds >= 0 && seconds < kDeletedInstanceStart;
}

void noteInstanceNotFound()
{
    std::fprintf(stderr, "Error CodingError instance not found on row.\n");
}

void syncBoard(KQMovieBoard* board)
{
    if (board)
        board->setSync64(true);
}

KQTimelineInstanceWrapper* instanceOnRow(KQTimelineWrapper* timeline, const std::string& rowName, const std::string& uniqueId)
{
    KQTimelineRowWrapper* row = timeline->rowWithName(text(rowName).get());
    return row ? row->instanceWithUniqueId(text(uniqueId).get()) : nullptr;
}

// The value of "#RRGGBB" or "#AARRGGBB"; none for another text.
std::optional<UInt32> hexColour(const std::string& colour)
{
    const bool hexDigits = std::all_of(colour.begin() + std::min<std::size_t>(colour.size(), 1), colour.end(),
                                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    if ((colour.size() != 7 && colour.size() != 9) || colour.front() != '#' || !hexDigits)
        return std::nullopt;
    return static_cast<UInt32>(std::stoul(colour.substr(1), nullptr, 16));
}

class AppendRowHandler : public RequestHandler {
public:
    std::string requestPath() const override { return "/gz32/coding/append-row"; }
    std::unique_ptr<HTTPResponseObject> handleRequest(CFDictionaryRef body) override
    {
        GZ32BodyReader reader{body};
        const std::optional<std::string> name = reader.string(CFSTR("name"));
        const std::optional<std::string> colour = reader.string(CFSTR("color"));
        const std::optional<UInt32> value = colour ? hexColour(*colour) : std::nullopt;
        if (auto refusal = reader.refusal({{"name", !name}, {"color", !value}}))
            return refusal;
        KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline();
        if (!timeline)
            return timelineJSON(nullptr);
        if (KQTimelineRowWrapper* row = timeline->appendRow()) {
            row->setName(text(*name).get());
            row->setColor(colorWithHex(*value));
            timeline->timeline()->Scroll_Row_into_View_as_required(row->rowNum());
        }
        timeline->timelineDidUpdateFrom64();
        syncBoard(timeline->controllingMovieBoard());
        return timelineJSON(timeline);
    }
};

class AppendInstanceHandler : public RequestHandler {
public:
    std::string requestPath() const override { return "/gz32/coding/append-instance"; }
    std::unique_ptr<HTTPResponseObject> handleRequest(CFDictionaryRef body) override
    {
        GZ32BodyReader reader{body};
        const std::optional<std::string> rowName = reader.string(CFSTR("rowName"));
        const std::optional<double> start = reader.number(CFSTR("startTime"));
        const std::optional<double> end = reader.number(CFSTR("endTime"));
        const double eventTime = reader.number(CFSTR("eventTime")).value_or(0.0);
        const bool mergeOverlapping = reader.boolean(CFSTR("mergeOverlapping")).value_or(false);
        if (auto refusal = reader.refusal({{"rowName", !rowName},
                                           {"startTime", !start || !isTimelineTime(*start)},
                                           {"endTime", !end || !isTimelineTime(*end) || (start && *end <= *start)},
                                           {"eventTime", !isTimelineTime(eventTime)}}))
            return refusal;
        KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline();
        if (!timeline)
            return timelineJSON(nullptr);
        if (KQTimelineRowWrapper* row = timeline->rowWithName(text(*rowName).get())) {
            if (KQTimelineInstanceWrapper* instance = row->addInstanceWithStartTime_endTime_makeRoom(*start, *end, !mergeOverlapping))
                instance->setEventTime(eventTime);
        }
        timeline->timelineDidUpdateFrom64();
        syncBoard(timeline->controllingMovieBoard());
        return timelineJSON(timeline);
    }
};

class AppendLabelHandler : public RequestHandler {
public:
    std::string requestPath() const override { return "/gz32/coding/append-label"; }
    std::unique_ptr<HTTPResponseObject> handleRequest(CFDictionaryRef body) override
    {
        GZ32BodyReader reader{body};
        const std::optional<std::string> rowName = reader.string(CFSTR("rowName"));
        const std::optional<std::string> uniqueId = reader.string(CFSTR("instanceUniqueId"));
        const std::optional<std::string> name = reader.string(CFSTR("name"));
        const std::string group = reader.string(CFSTR("group")).value_or("");
        const double eventTime = reader.number(CFSTR("eventTime")).value_or(0.0);
        if (auto refusal = reader.refusal(
                {{"rowName", !rowName}, {"instanceUniqueId", !uniqueId}, {"name", !name}, {"eventTime", !isTimelineTime(eventTime)}}))
            return refusal;
        KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline();
        if (!timeline)
            return timelineJSON(nullptr);
        KQTimelineInstanceWrapper* instance = instanceOnRow(timeline, *rowName, *uniqueId);
        if (!instance) {
            noteInstanceNotFound();
            return timelineJSON(nullptr);
        }
        const auto label = CFRef<KQInstanceLabel*>::adopt(KQInstanceLabel::initWithName_group(text(*name).get(), text(group).get()));
        instance->appendLabel_eventTime(label.get(), eventTime);
        timeline->timelineDidUpdateFrom64();
        syncBoard(timeline->controllingMovieBoard());
        return timelineJSON(timeline);
    }
};

class RemoveInstanceHandler : public RequestHandler {
public:
    std::string requestPath() const override { return "/gz32/coding/remove-instance"; }
    std::unique_ptr<HTTPResponseObject> handleRequest(CFDictionaryRef body) override
    {
        GZ32BodyReader reader{body};
        const std::optional<std::string> rowName = reader.string(CFSTR("rowName"));
        const std::optional<std::string> uniqueId = reader.string(CFSTR("uniqueId"));
        if (auto refusal = reader.refusal({{"rowName", !rowName}, {"uniqueId", !uniqueId}}))
            return refusal;
        KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline();
        if (!timeline)
            return timelineJSON(nullptr);
        if (KQTimelineInstanceWrapper* instance = instanceOnRow(timeline, *rowName, *uniqueId))
            instance->makeDeleted();
        else
            noteInstanceNotFound();
        timeline->timelineDidUpdateFrom64();
        return timelineJSON(timeline);
    }
};

class RemoveLabelHandler : public RequestHandler {
public:
    std::string requestPath() const override { return "/gz32/coding/remove-label"; }
    std::unique_ptr<HTTPResponseObject> handleRequest(CFDictionaryRef body) override
    {
        GZ32BodyReader reader{body};
        const std::optional<std::string> rowName = reader.string(CFSTR("rowName"));
        const std::optional<std::string> uniqueId = reader.string(CFSTR("instanceUniqueId"));
        const std::optional<long long> index = reader.integer(CFSTR("labelIndex"));
        if (auto refusal = reader.refusal({{"rowName", !rowName}, {"instanceUniqueId", !uniqueId}, {"labelIndex", !index || *index < 0}}))
            return refusal;
        KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline();
        if (!timeline)
            return timelineJSON(nullptr);
        if (KQTimelineInstanceWrapper* instance = instanceOnRow(timeline, *rowName, *uniqueId))
            instance->removeLabelWithIndex(static_cast<NSUInteger>(*index));
        else
            noteInstanceNotFound();
        timeline->timelineDidUpdateFrom64();
        syncBoard(timeline->movieBoard());
        return timelineJSON(timeline);
    }
};

class SetInstanceNotesHandler : public RequestHandler {
public:
    std::string requestPath() const override { return "/gz32/coding/set-instance-notes"; }
    std::unique_ptr<HTTPResponseObject> handleRequest(CFDictionaryRef body) override
    {
        const CFTypeRef notesValue = CFDictionaryGetValue(body, CFSTR("notes"));
        const bool clears = notesValue && CFGetTypeID(notesValue) == CFNullGetTypeID();
        GZ32BodyReader reader{body};
        const std::optional<std::string> uniqueId = reader.string(CFSTR("instanceUniqueId"));
        const std::optional<std::string> notes = clears ? std::nullopt : reader.string(CFSTR("notes"));
        if (auto refusal = reader.refusal({{"instanceUniqueId", !uniqueId}}))
            return refusal;
        KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline();
        if (!timeline)
            return timelineJSON(nullptr);
        const CFRef<CFStringRef> id = text(*uniqueId);
        timeline->eachRow([&](KQTimelineRowWrapper* row, bool& stop) {
            if (KQTimelineInstanceWrapper* instance = row->instanceWithUniqueId(id.get())) {
                instance->setTranscription(notes ? text(*notes).get() : nullptr);
                stop = true;
            }
        });
        timeline->timelineDidUpdateFrom64();
        return timelineJSON(timeline);
    }
};

class PrepareUndoHandler : public RequestHandler {
public:
    std::string requestPath() const override { return "/gz32/coding/prepare-undo"; }
    std::unique_ptr<HTTPResponseObject> handleRequest(CFDictionaryRef) override
    {
        if (KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline())
            timeline->rememberUndo();
        return status(200);
    }
};

class StartTimelineSyncHandler : public RequestHandler {
public:
    std::string requestPath() const override { return "/gz32/start-timeline-sync"; }
    std::unique_ptr<HTTPResponseObject> handleRequest(CFDictionaryRef) override
    {
        dispatch_async_main([] {
            KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline();
            GZ64Proxy* proxy = GZ64Proxy::sharedInstance();
            if (!proxy->isConnected())
                return;
            proxy->gz64Client()->setTimelineData(timeline ? timeline->json().get() : nullptr);
            if (timeline)
                syncBoard(timeline->controllingMovieBoard());
        });
        return status(200);
    }
};

class MovieControlHandler : public RequestHandler {
public:
    std::string requestPath() const override { return "/gz32/movie-control"; }
    std::unique_ptr<HTTPResponseObject> handleRequest(CFDictionaryRef body) override
    {
        GZ32BodyReader reader{body};
        const std::optional<bool> play = reader.boolean(CFSTR("play"));
        if (auto refusal = reader.refusal({{"play", !play}}))
            return refusal;
        dispatch_async_main([play = *play] {
            KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline();
            KQMovieBoard* board = timeline ? timeline->controllingMovieBoard() : nullptr;
            if (board && play)
                board->play();
            else if (board)
                board->pause();
        });
        return status(200);
    }
};

template <typename Handler>
std::unique_ptr<RequestHandler> route()
{
    return std::make_unique<Handler>();
}

// The timeline window last sent to the companion (its window number; 0 for none).
NSInteger& rememberedFrontTimeline()
{
    static NSInteger number = 0;
    return number;
}

// After a window became main or key: the frontmost timeline window with a movie is sent to the
// companion unless it was the last one sent; with no timeline window left, the companion is told.
void updateFrontTimeline()
{
    if (!GZTFeatureToggleManager::sharedManager().useGZ64CodeWindow())
        return;
    bool found = false;
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (windowType_FB(window) != TIMELINE_WINDOW)
            continue;
        if (window->windowNumber() == rememberedFrontTimeline())
            return;
        KQTimelineWrapper* timeline = KQTimelineWrapper::wrapWindow(window);
        found = found || timeline;
        if (timeline && timeline->synchronize64()) {
            rememberedFrontTimeline() = window->windowNumber();
            return;
        }
    }
    if (!found && rememberedFrontTimeline() != 0) {
        KQTimelineWrapper::synchronizeNoTimeline64();
        rememberedFrontTimeline() = 0;
    }
}

}  // namespace

NSColor* colorWithHex(UInt32 value)
{
    const auto component = [value](unsigned shift) { return static_cast<float>((value >> shift) & 0xFF) / 255.0f; };
    const float alpha = (value >> 24) != 0 ? component(24) : 1.0f;
    return NSColor::colorWithDeviceRed_green_blue_alpha(component(16), component(8), component(0), alpha);
}

std::vector<RequestHandlerFactory> companionRoutes()
{
    return {GZ64MakeLinkRoute,
            route<AppendRowHandler>,
            route<AppendInstanceHandler>,
            route<AppendLabelHandler>,
            route<StartTimelineSyncHandler>,
            route<RemoveInstanceHandler>,
            route<RemoveLabelHandler>,
            route<PrepareUndoHandler>,
            route<SetInstanceNotesHandler>,
            route<MovieControlHandler>};
}

void registerCompanionLink()
{
    for (CFStringRef name : {NSWindowDidBecomeMainNotification, NSWindowDidBecomeKeyNotification})
        NSNotificationCenter::defaultCenter()->addObserver(name, nullptr, [](const NSNotification&) { updateFrontTimeline(); });
}

void startCompanionLinkIfDebugging()
{
    if (NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("GZ64Debug")))
        GZ64Proxy::sharedInstance()->launchAndConnectToGZ64();
}

void COMPANION__Report_Movie_Time(double movieTime, float rate)
{
    GZ64Proxy* proxy = GZ64Proxy::sharedInstance();
    if (proxy->isConnected())
        proxy->runBlockWithClient([movieTime, rate](GZ64Client* client) { client->setTimelineMovieTime_rate(movieTime, rate); });
}
