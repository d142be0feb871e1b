// The serial keypad on a pseudo-terminal pair: bytes written to the terminal's other end become
// keys, keys run their buttons' actions (a movie key steps the front movie, a code key sends its
// recorded key press), and the line closes cleanly when its device goes.
#include "movie/movie_windows_fixture.h"
#include "app/early_event_filters.h"
#include "core/services.h"
#include "platform/appkit/application.h"
#include "platform/appkit/event.h"
#include "platform/appkit/event_pump.h"
#include "settings/remotes/button_configuration.h"
#include "settings/remotes/keypad_actions.h"
#include "settings/remotes/keypad_link.h"
#include "settings/remotes/usb_watcher.h"
#include "spreadsheet/spread_sheet.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// A pseudo-terminal pair whose terminal end stands for the keypad's serial device.
class KeypadPty {
public:
    KeypadPty()
    {
        char name[256] = {};
        EXPECT_EQ(openpty(&master_, &terminal_, name, nullptr, nullptr), 0);
        tcgetattr(terminal_, &fresh_);
        path_ = name;
    }
    ~KeypadPty()
    {
        PALISADE_XL__Close_connection();
        close(master_);
        close(terminal_);
    }
    const char* path() const { return path_.c_str(); }
    // A pseudo-terminal refuses a setting that only asks for parity, which it cannot do; a line
    // set up once before asks for nothing else. A real adapter is set up whole on every open.
    void forgetSettings() const { tcsetattr(terminal_, TCSANOW, &fresh_); }
    // Writes the bytes and waits until the terminal end can read them.
    void send(std::vector<UInt8> bytes) const
    {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        pollfd readable{terminal_, POLLIN, 0};
        ASSERT_EQ(poll(&readable, 1, 10000), 1);
    }

private:
    int master_ = -1;
    int terminal_ = -1;
    termios fresh_{};
    std::string path_;
};

std::vector<SInt32> queuedKeys()
{
    std::vector<SInt32> keys;
    while (const SInt32 key = PALISADE_XL__Get_Next_Key_from_EVENT_QUE())
        keys.push_back(key);
    return keys;
}

SInt32 readKeys()
{
    return PALISADE_XL__Search_XL_Buffer_for_keys_and_add_to_XL_EVENT_QUE();
}

}  // namespace

TEST(KeypadLink, BytesOnTheLineBecomeKeysOldestFirst)
{
    struct Case {
        const char* what;
        std::vector<std::vector<UInt8>> reads;
        std::vector<SInt32> keys;
    };
    const Case cases[] = {
        {"every key pair", {{3, 127, 3, 247, 3, 191, 3, 251, 3, 239, 3, 253, 3, 254, 3, 223, 2, 255, 1, 255, 3, 255}},
         {3, 4, 5, 6, 7, 8, 9, 10, 2, 1, 11}},
        {"a pair split over two reads", {{3}, {127}}, {3}},
        {"zero bytes keep the previous byte", {{3, 0, 127}}, {3}},
        {"bad bytes give nothing", {{7, 9, 200, 0, 4, 255, 2, 127}}, {}},
        {"a key among bad bytes", {{200, 3, 253, 9}}, {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeypadPty pty;
        ASSERT_TRUE(KQPalisadeInitialize(pty.path()));
        sg_previous_buffer_value = 0;
        for (const std::vector<UInt8>& bytes : c.reads) {
            pty.send(bytes);
            readKeys();
        }
        EXPECT_EQ(queuedKeys(), c.keys);
    }
}

TEST(KeypadLink, AFullQueueDropsItsOldestKeyAndAnOpenEmptiesIt)
{
    sg_PALISADE_XL__fileDescriptor = 0;   // never opened
    PALISADE_XL__Clear_XL_EVENT_QUE();
    EXPECT_EQ(PALISADE_XL__Add_Key_to__Event_QUE(0), -1);
    for (SInt32 i = 0; i <= kPalisadeQueueSize; ++i)
        PALISADE_XL__Add_Key_to__Event_QUE(1 + i % 10);
    const std::vector<SInt32> keys = queuedKeys();
    ASSERT_EQ(keys.size(), static_cast<std::size_t>(kPalisadeQueueSize));
    EXPECT_EQ(keys.front(), 2);   // the first key (1) dropped out
    EXPECT_EQ(keys.back(), 1 + kPalisadeQueueSize % 10);

    // Never opened: keys wait, neither processed nor dropped; the next open empties the queue.
    PALISADE_XL__Add_Key_to__Event_QUE(3);
    EXPECT_EQ(PALISADE_XL__Process_Next_event_from_QUE(), 0);
    EXPECT_EQ(PALISADE_XL__QUE_is_empty(), 0);
    KeypadPty pty;
    ASSERT_TRUE(KQPalisadeInitialize(pty.path()));
    EXPECT_EQ(PALISADE_XL__QUE_is_empty(), 1);
}

TEST(KeypadLink, ALineThatCannotOpenIsMarkedFailedAndClosesAsNone)
{
    EXPECT_FALSE(KQPalisadeInitialize("/nonexistent/ttyUSB9"));
    EXPECT_EQ(sg_PALISADE_XL__fileDescriptor, -1);
    EXPECT_EQ(PALISADE_XL__Search_XL_Buffer_for_keys_and_add_to_XL_EVENT_QUE(), 0);
    PALISADE_XL__Close_connection();
    EXPECT_EQ(sg_PALISADE_XL__fileDescriptor, -1);
    sg_PALISADE_XL__fileDescriptor = 0;
}

TEST(KeypadWatcher, TheLineClosesWhenItsDeviceGoesOrTheMachineSleepsAndReopensOnWake)
{
    KeypadPty pty;
    USB_controller_WX* watcher = USB_controller_WX::sharedManager();
    watcher->initializePalisade(pty.path());
    EXPECT_GT(sg_PALISADE_XL__fileDescriptor, 0);
    EXPECT_EQ(watcher->palisadeCalloutDevice(), pty.path());

    watcher->receive_sleep();
    EXPECT_EQ(sg_PALISADE_XL__fileDescriptor, 0);
    pty.forgetSettings();
    watcher->receive_wake();
    EXPECT_GT(sg_PALISADE_XL__fileDescriptor, 0);

    PALISADE_XL__Add_Key_to__Event_QUE(3);
    watcher->closePalisade();
    EXPECT_EQ(sg_PALISADE_XL__fileDescriptor, 0);
    watcher->closePalisade();   // a second close does nothing
    EXPECT_EQ(sg_PALISADE_XL__fileDescriptor, 0);
    pty.send({3, 127});
    EXPECT_EQ(PALISADE_XL__Search_XL_Buffer_for_keys_and_add_to_XL_EVENT_QUE(), 0);
    EXPECT_EQ(PALISADE_XL__Process_Next_event_from_QUE(), 0);   // the closed line keeps its keys
    EXPECT_EQ(PALISADE_XL__QUE_is_empty(), 0);
    PALISADE_XL__Clear_XL_EVENT_QUE();
}

namespace {

// Sleeps advance the fake clock; nothing else arrives.
class StepPump : public platform::EventPump {
public:
    explicit StepPump(platform::FakeClock& clock) : clock_(clock) { platform::setEventPump(this); }
    ~StepPump() override { platform::setEventPump(nullptr); }
    void processPendingEvents() override {}
    void dispatchNextEvent(double seconds) override { clock_.advance(seconds); }
    bool takeInputEvent(double seconds) override { return false; }
    void runUntilEvent(double seconds) override { clock_.advance(seconds); }
    UInt32 mouseButtons() override { return 0; }
    void sleep(double seconds) override { clock_.advance(seconds > 0 ? seconds : 0); }

private:
    platform::FakeClock& clock_;
};

// What the application's timers do between the steps of a stepping action: the script given.
std::function<void()> sg_between_steps;
int sg_pumps = 0;
SInt32 pumpWithScript(double)
{
    ++sg_pumps;
    if (sg_between_steps)
        sg_between_steps();
    return 0;
}

}  // namespace

class KeypadActions : public MovieWindowsTest {
protected:
    void SetUp() override
    {
        coreServices().Handle_Event__Get_and_Send_EVENT = pumpWithScript;
        sg_pumps = 0;
    }
    void TearDown() override
    {
        coreServices().Handle_Event__Get_and_Send_EVENT = saved_;
        sg_between_steps = nullptr;
        NSApplication::sharedApplication()->setSendEventHook({});
        PALISADE_XL__Clear_XL_EVENT_QUE();
        MovieWindowsTest::TearDown();
    }
    decltype(CoreServices::Handle_Event__Get_and_Send_EVENT) saved_ = coreServices().Handle_Event__Get_and_Send_EVENT;
};

// Keypad button 6 is "3x FF" by default: 0.05 s forwards per step, until the release arrives.
TEST_F(KeypadActions, AKeyOnTheLineStepsTheFrontMovieUntilTheReleaseArrives)
{
    StepPump pump(clock_);
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    KeypadPty pty;
    ASSERT_TRUE(KQPalisadeInitialize(pty.path()));
    sg_between_steps = [&pty] {
        if (sg_pumps == 4) {
            pty.send({3, 255});
            readKeys();
        }
    };
    pty.send({3, 247});
    ASSERT_EQ(readKeys(), 1);
    EXPECT_EQ(PALISADE_XL__Process_Next_event_from_QUE(), 4);
    EXPECT_EQ(sg_pumps, 4);
    EXPECT_NEAR(seconds(movie.get()), 4 * 0.05, 0.01);
    EXPECT_EQ(g_apple_remote_button_pressed, 32);
    // The release ends it and runs nothing.
    EXPECT_EQ(PALISADE_XL__Process_Next_event_from_QUE(), kPalisadeReleaseKey);
    EXPECT_EQ(g_apple_remote_button_pressed, 39);
    EXPECT_NEAR(seconds(movie.get()), 4 * 0.05, 0.01);
}

TEST_F(KeypadActions, AMarkerChangeEndsSteppingAndMovieCommandsDriveTheFrontMovie)
{
    StepPump pump(clock_);
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    sg_between_steps = [] {
        if (sg_pumps == 2)
            g_apple_remote_button_pressed = 39;
    };
    setSeconds(movie.get(), 2.0);
    g_apple_remote_button_pressed = 35;   // the "10x FF" key's marker
    Palisade_do_command(110, 9);   // "10x FF": 0.5 s a step
    EXPECT_NEAR(seconds(movie.get()), 3.0, 0.01);
    Palisade_do_command(101, 7);   // play
    EXPECT_EQ(movie->rate(), 1.0f);
    Palisade_do_command(102, 8);   // pause
    EXPECT_EQ(movie->rate(), 0.0f);
    Palisade_do_command(100, 1);   // toggle
    EXPECT_EQ(movie->rate(), 1.0f);
    Palisade_do_command(121, 1);   // volume: nothing on the keypad, and the movie keeps playing
    EXPECT_EQ(movie->rate(), 1.0f);
}

// The code key: button 5, a Code button by default, with its recorded key Command-Shift-a.
TEST_F(KeypadActions, ACodeKeySendsItsRecordedKeyPressOncePerPress)
{
    const auto entries = [](const char* value) {
        std::vector<CFStringRef> texts(10, CFSTR("-1"));
        texts[5] = CFStringCreateWithCString(nullptr, value, kCFStringEncodingUTF8);
        CFArrayRef array = CFArrayCreate(nullptr, reinterpret_cast<const void**>(texts.data()), 10, &kCFTypeArrayCallBacks);
        CFRelease(texts[5]);
        return CFRef<CFArrayRef>::adopt(array);
    };
    ScopedPreference keys(CFSTR("Palisade"), CFSTR("palisade_keys"));
    ScopedPreference codes(CFSTR("Palisade"), CFSTR("palisade_keycodes"));
    ScopedPreference modifiers(CFSTR("Palisade"), CFSTR("palisade_modifiers"));
    Quillmatch_Preferences::setPreferenceObject_forPane_withKey(entries("97").get(), CFSTR("Palisade"), CFSTR("palisade_keys"));
    Quillmatch_Preferences::setPreferenceObject_forPane_withKey(entries("0").get(), CFSTR("Palisade"), CFSTR("palisade_keycodes"));
    Quillmatch_Preferences::setPreferenceObject_forPane_withKey(entries("768").get(), CFSTR("Palisade"), CFSTR("palisade_modifiers"));

    std::vector<OpaqueEventRef> records;
    std::vector<std::string> characters;
    std::vector<CFRef<NSEvent*>> events;
    NSApplication::sharedApplication()->setSendEventHook([&](NSEvent* event, const std::function<void()>&) {
        records.push_back(*GetCurrentEvent());
        char text[8] = {};
        CFStringGetCString(event->characters(), text, sizeof text, kCFStringEncodingUTF8);
        characters.push_back(text);
        events.push_back(CFRef<NSEvent*>::retain(event));
    });
    KeypadPty pty;
    ASSERT_TRUE(KQPalisadeInitialize(pty.path()));
    pty.send({2, 255, 2, 255});
    ASSERT_EQ(readKeys(), 1);
    while (PALISADE_XL__Process_Next_event_from_QUE() != 0) {
    }
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(characters[0], "a");
    EXPECT_TRUE(events[0]->isARepeat());
    EXPECT_EQ(events[0]->keyCode(), 0);
    EXPECT_EQ(events[0]->modifierFlags() & (NSEventModifierFlagCommand | NSEventModifierFlagShift | NSEventModifierFlagOption),
              NSEventModifierFlagCommand | NSEventModifierFlagShift);
    EXPECT_EQ(records[0].character, 0);   // the Carbon form carries the key code's low byte
    EXPECT_EQ(records[0].carbonModifiers, static_cast<UInt32>(cmdKey | shiftKey));
    // The filter of repeated events takes the second press for a press of its own.
    EVENT_Is_this_a_repeat_event(&records[0]);
    EXPECT_FALSE(EVENT_Is_this_a_repeat_event(&records[1]));

    // Tab and Shift-Tab carry the Tab key's code.
    Palisade_do_command(116, 1);
    Palisade_do_command(117, 1);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[2].keyCode, 48);
    EXPECT_EQ(records[3].keyCode, 48);
    EXPECT_EQ(records[3].carbonModifiers, static_cast<UInt32>(shiftKey));
}

// The sorter-row commands move the focus of the front sheet one row up or down.
TEST(KeypadSheetRows, TheSortRowCommandsMoveTheFrontSheetsFocus)
{
    WindowRef window = Create_New_MULTICELL_Window(3, 4, Rect{0, 0, 0, 0}, 1, 0, KQSpreadsheetType_Statistical, 0);
    ASSERT_NE(window, nullptr);
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    for (SInt32 row = 1; row <= 4; ++row)
        sheet->Set_Cell_To_CFString(1, row, CFSTR("cell"));
    sheet->Set_Focus(1, 2);
    ASSERT_EQ(sheet->c_Focused_Row, 2);
    Palisade_do_command(120, 1);   // "DOWN SORT"
    EXPECT_EQ(sheet->c_Focused_Row, 3);
    Palisade_do_command(119, 1);   // "UP SORT"
    Palisade_do_command(119, 1);
    EXPECT_EQ(sheet->c_Focused_Row, 1);
    delete sheet;
}

TEST(RemoteButtons, CommandsAreFormedFromTheStoredTypeAndNamed)
{
    EXPECT_EQ(Remote_button_command(6), 106);   // keypad defaults: Movie index 6
    EXPECT_EQ(Remote_button_command(5), 0);
    EXPECT_EQ(Remote_button_command(10), 0);     // Apple Remote button 1: Code
    EXPECT_EQ(Remote_button_command(16), 100);   // Apple Remote button 7: Play/Pause
    struct Case {
        SInt32 command;
        const char* name;
    };
    for (const Case& c : {Case{1, "Code"}, Case{100, "NONE"}, Case{104, "FSLOW"}, Case{116, "END"}, Case{208, "ELIPSE TOOL"},
                          Case{209, "NONE"}}) {
        char text[32] = {};
        CFStringGetCString(Get_Palisade_command(c.command), text, sizeof text, kCFStringEncodingUTF8);
        EXPECT_STREQ(text, c.name) << c.command;
    }
}
