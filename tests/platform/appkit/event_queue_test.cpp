// The program's own events: parameters kept by the event, and the main queue delivering them later,
// in order, to the handlers of their class and kind.
#include "platform/appkit/event_queue.h"
#include "platform/cf/string.h"

#include "support/pump_until.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UInt32 kTestClass = 0x74657374;   // 'test'
constexpr EventParamName kText = 0x54455854;  // 'TEXT'

EventRef madeEvent(UInt32 kind, const char* text = nullptr)
{
    EventRef event = nullptr;
    EXPECT_EQ(CreateEvent(nullptr, kTestClass, kind, 0, kEventAttributeUserEvent, &event), noErr);
    if (text) {
        const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
        CFStringRef value = string.get();
        EXPECT_EQ(SetEventParameter(event, kText, typeCFStringRef, sizeof value, &value), noErr);
    }
    return event;
}

std::string textOf(EventRef event)
{
    CFStringRef text = nullptr;
    if (GetEventParameter(event, kText, typeCFStringRef, nullptr, sizeof text, nullptr, &text) != noErr)
        return "(none)";
    return CFStringToUTF8(text);
}

// Records what each handler saw: "<handler>:<kind>:<text>"; a handler answers its status.
struct Recorder {
    std::vector<std::string> seen;
    std::thread::id thread;
};
struct Handler {
    const char* name;
    OSStatus answer;
    Recorder* recorder;
};

OSStatus record(EventHandlerCallRef, EventRef event, void* data)
{
    auto* handler = static_cast<Handler*>(data);
    handler->recorder->seen.push_back(std::string(handler->name) + ":" + std::to_string(GetEventKind(event)) + ":" + textOf(event));
    handler->recorder->thread = std::this_thread::get_id();
    return handler->answer;
}

class EventQueue : public testing::Test {
protected:
    EventHandlerRef install(Handler& handler, std::vector<EventTypeSpec> types)
    {
        EventHandlerRef ref = nullptr;
        EXPECT_EQ(InstallApplicationEventHandler(record, types.size(), types.data(), &handler, &ref), noErr);
        installed_.push_back(ref);
        return ref;
    }
    ~EventQueue() override
    {
        for (EventHandlerRef ref : installed_)
            std::ignore = RemoveEventHandler(ref);
    }
    std::vector<EventHandlerRef> installed_;
};

TEST(MadeEvents, KeepTheirParametersAndTheirOwnReferenceToAString)
{
    EventRef event = madeEvent(1, "first");
    EXPECT_EQ(textOf(event), "first") << "the caller's string is gone: the event keeps its own";
    CFStringRef replaced = CFSTR("second");
    ASSERT_EQ(SetEventParameter(event, kText, typeCFStringRef, sizeof replaced, &replaced), noErr);
    EXPECT_EQ(textOf(event), "second");

    UInt32 number = 0;
    EXPECT_EQ(GetEventParameter(event, kText, typeUInt32, nullptr, sizeof number, nullptr, &number), paramErr) << "another type";
    EXPECT_EQ(GetEventParameter(event, 0x6E6F6E65, typeCFStringRef, nullptr, sizeof replaced, nullptr, &replaced),
              eventParameterNotFoundErr);
    CFStringRef out = nullptr;
    EXPECT_EQ(GetEventParameter(event, kText, typeCFStringRef, nullptr, 1, nullptr, &out), paramErr) << "a buffer too small";
    EXPECT_EQ(SetEventParameter(event, kText, typeCFStringRef, 1, &replaced), paramErr) << "not the size of a string reference";

    EXPECT_EQ(RetainEvent(event), event);
    ReleaseEvent(event);
    EXPECT_EQ(textOf(event), "second") << "one reference is still held";
    ReleaseEvent(event);
}

TEST_F(EventQueue, DeliversLaterInOrderToTheNewestHandlerThatTakesTheKind)
{
    Recorder recorder;
    Handler older{"older", noErr, &recorder};
    Handler newer{"newer", eventNotHandledErr, &recorder};
    install(older, {{kTestClass, 1}, {kTestClass, 2}});
    install(newer, {{kTestClass, 1}});
    for (const auto& [kind, text] : std::vector<std::pair<UInt32, const char*>>{{1, "a"}, {2, nullptr}, {3, "ignored"}}) {
        EventRef event = madeEvent(kind, text);
        ASSERT_EQ(PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard), noErr);
        ReleaseEvent(event);   // the queue holds its own reference
    }
    EXPECT_TRUE(recorder.seen.empty()) << "posting never delivers at once";
    testsupport::pumpUntil([&] { return recorder.seen.size() >= 3; });
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"newer:1:a", "older:1:a", "older:2:(none)"}))
        << "the newer handler passes kind 1 on; kind 3 has no handler";
}

TEST_F(EventQueue, AnEventPostedFromAWorkerIsHandledOnTheMainThread)
{
    Recorder recorder;
    Handler handler{"main", noErr, &recorder};
    EventHandlerRef ref = install(handler, {{kTestClass, 7}});
    std::thread([] {
        EventRef event = madeEvent(7, "from a worker");
        std::ignore = PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard);
        ReleaseEvent(event);
    }).join();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !recorder.seen.empty(); }));
    EXPECT_EQ(recorder.seen.front(), "main:7:from a worker");
    EXPECT_EQ(recorder.thread, std::this_thread::get_id());

    ASSERT_EQ(RemoveEventHandler(ref), noErr);
    installed_.clear();
    EXPECT_EQ(RemoveEventHandler(ref), paramErr);
    EventRef event = madeEvent(7);
    EXPECT_EQ(SendEventToApplication(event), eventNotHandledErr) << "a removed handler is asked no more";
    EXPECT_EQ(PostEventToQueue(nullptr, event, kEventPriorityStandard), paramErr);
    ReleaseEvent(event);
    EXPECT_EQ(recorder.seen.size(), 1u);
}

bool isKind(EventRef event, void* kind)
{
    return GetEventClass(event) == kTestClass && GetEventKind(event) == *static_cast<UInt32*>(kind);
}

TEST_F(EventQueue, AWaitingEventCanBeFoundAndTakenOutSoThatItIsNeverSent)
{
    Recorder recorder;
    Handler handler{"main", noErr, &recorder};
    install(handler, {{kTestClass, 1}, {kTestClass, 2}});
    for (const auto& [kind, text] : std::vector<std::pair<UInt32, const char*>>{{1, "a"}, {2, "b"}, {2, "c"}}) {
        EventRef event = madeEvent(kind, text);
        ASSERT_EQ(PostEventToQueue(GetMainEventQueue(), event, kEventPriorityStandard), noErr);
        ReleaseEvent(event);
    }
    UInt32 kind = 2;
    EventRef found = FindSpecificEventInQueue(GetMainEventQueue(), isKind, &kind);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(textOf(found), "b") << "the first of its kind, in the order posted";
    RetainEvent(found);
    ASSERT_EQ(RemoveEventFromQueue(GetMainEventQueue(), found), noErr);
    EXPECT_EQ(RemoveEventFromQueue(GetMainEventQueue(), found), eventNotInQueueErr);
    ReleaseEvent(found);
    UInt32 absent = 3;
    EXPECT_EQ(FindSpecificEventInQueue(GetMainEventQueue(), isKind, &absent), nullptr);

    EventRef later = madeEvent(1, "d");   // may reuse the removed event's address
    ASSERT_EQ(PostEventToQueue(GetMainEventQueue(), later, kEventPriorityStandard), noErr);
    ReleaseEvent(later);
    testsupport::pumpUntil([&] { return recorder.seen.size() >= 3; });
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"main:1:a", "main:2:c", "main:1:d"}));
    EXPECT_EQ(FindSpecificEventInQueue(GetMainEventQueue(), isKind, &kind), nullptr) << "sent events no longer wait";
}

}  // namespace
