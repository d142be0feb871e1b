#include "moviewindow/flag_keys.h"

#include "spreadsheet/spread_sheet.h"
#include "core/input_state.h"
#include "moviemaking/making/list_from_timeline.h"
#include "movie/making_timeline_fixture.h"
#include "moviewindow/movie_display.h"
#include "objects/flagging_notice.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "model/timeline/labels.h"
#include "ui/windows/flash_window.h"
#include "ui/preferences/preference_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UInt32 kCapsLock = 1024;
constexpr UInt32 kShift = 512;

CFRef<CFNumberRef> number(double value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
}

// A flag entry of the preferences with its hot key and one setting turned on.
CFRef<CFDictionaryRef> entry(CFStringRef name, double keyCode, double modifiers, CFStringRef setting = CFSTR("notes"))
{
    const CFRef<CFNumberRef> code = number(keyCode), mask = number(modifiers);
    const void* keyKeys[] = {CFSTR("key_keycode"), CFSTR("key_modifiers")};
    const void* keyValues[] = {code.get(), mask.get()};
    const CFRef<CFDictionaryRef> key = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(
        nullptr, keyKeys, keyValues, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const void* keys[] = {CFSTR("flag"), CFSTR("key"), setting};
    const void* values[] = {name, key.get(), kCFBooleanTrue};
    return CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

TEST(FlagKeys, TheLastEntryWithTheKeyAndModifiersWins)
{
    const CFRef<CFDictionaryRef> entries[] = {
        entry(CFSTR("First"), 5, 0), entry(CFSTR("Second"), 5, 0), entry(CFSTR("Locked"), 6, kCapsLock),
        entry(CFSTR("Shifted"), 7, kShift), entry(CFSTR(""), 8, 0),
    };
    std::vector<const void*> values;
    for (const auto& each : entries)
        values.push_back(each.get());
    const CFRef<CFArrayRef> list =
        CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values.data(), CFIndex(values.size()), &kCFTypeArrayCallBacks));

    const struct {
        UInt32 keyCode;
        UInt32 modifiers;
        const char* flag;   // empty: none
    } cases[] = {
        {5, 0, "Second"},       {5, kCapsLock, ""},    {6, 0, "Locked"}, {6, kCapsLock, "Locked"},
        {7, kShift, "Shifted"}, {7, 0, ""},            {8, 0, ""},       {9, 0, ""},
    };
    for (const auto& c : cases) {
        const CFRef<KQFlag*> flag = KQFlagForKey(list.get(), c.keyCode, c.modifiers);
        EXPECT_EQ(flag ? CFStringToUTF8(flag.get()->name()) : "", c.flag) << c.keyCode << " " << c.modifiers;
    }
    EXPECT_TRUE(KQFlagForKey(list.get(), 5, 0).get()->triggersLiveTranscription);
}

TEST(FlagKeys, TheFirstStretchHoldingTheTimeNamesTheInstance)
{
    const std::string list =
        "<SOURCE_INSTANCE_ID_and_insert_times> <WINDOW_TYPE>6</WINDOW_TYPE><WINDOW_UNIQUE_ID>T12345</WINDOW_UNIQUE_ID>"
        "<INS><ID>one</ID><st>0.0000000000</st><end>2.0000000000</end><broken>false</broken></INS>"
        "<INS><ID>two</ID><st>2.0000000000</st><end>5.0000000000</end><broken>false</broken></INS>"
        "</SOURCE_INSTANCE_ID_and_insert_times>";
    const struct {
        double seconds;
        const char* instance;
    } cases[] = {{1, "one"}, {2, "one"}, {2.5, "two"}, {5.0005, "two"}, {5.002, ""}, {-1, ""}};
    for (const auto& c : cases) {
        const KQFlaggedStretch found = KQFlaggedStretchAtTime(list, c.seconds);
        EXPECT_EQ(found.windowId, "T12345");
        EXPECT_EQ(found.instanceId, c.instance) << c.seconds;
    }
    EXPECT_EQ(KQFlaggedStretchAtTime("<INS><ID>x</ID><st>0</st>", 0).instanceId, "");
}

// A timeline with two selected instances, a movie made of them and one flag on key 5 while
// flagging is on.
class FlagKeyPress : public MakingTimelineFixture {
protected:
    explicit FlagKeyPress(CFStringRef setting = CFSTR("notes"))
    {
        instance(1, 1, 3, 1);
        instance(2, 6, 7, 2);
        timeline.set_movie_making_mode(1);
        PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(timeline, made_, CFSTR("timeline"));
        const CFRef<CFDictionaryRef> good = entry(CFSTR("Good"), 5, 0, setting);
        const void* values[] = {good.get()};
        const CFRef<CFArrayRef> flags = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values, 1, &kCFTypeArrayCallBacks));
        NSUserDefaults::standardUserDefaults()->setObject_forKey(flags.get(), CFSTR("flag_hotkeys"));
        NSUserDefaults::standardUserDefaults()->setBool_forKey(true, CFSTR("is_flagging_enabled"));
        Quillmatch_Preferences::discardShared();
        event_.keyCode = 5;
        saved_ = g_EventRef;
        g_EventRef = &event_;
    }
    ~FlagKeyPress() override
    {
        g_EventRef = saved_;
        if (XBFlashWindow* notice = KQFlaggingNoticeOnScreen())
            notice->close();
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("flag_hotkeys"));
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("is_flagging_enabled"));
        Quillmatch_Preferences::discardShared();
    }

    // Presses the key with the made movie at the time; the labels of the two instances.
    std::vector<std::size_t> pressAt(double seconds, WindowRef target)
    {
        Movie_Display_Object(made_)->qt_Movie_MD->setCurrentTime(QTMakeTime((long long)(seconds * 600), 600));
        EXPECT_EQ(INSTANCE_FLAGGING__Process_keys_if_necessary(target, 0, 5), 0);
        return {timeline.Get_instance_struct_Handle(1, 1)->labels.size(), timeline.Get_instance_struct_Handle(2, 1)->labels.size()};
    }

    WindowRef made_ = nullptr;
    OpaqueEventRef event_{};
    EventRef saved_ = nullptr;
};

TEST_F(FlagKeyPress, TheKeyFlagsTheInstanceOnScreenInItsTimeline)
{
    ASSERT_EQ(windowType_F(made_), MOVIE_DISPLAY_WINDOW);
    EXPECT_EQ(pressAt(2.5, timeline.window_ref()), (std::vector<std::size_t>{0, 0})) << "a timeline window takes no flags";
    EXPECT_EQ(pressAt(2.5, made_), (std::vector<std::size_t>{0, 1}));
    EXPECT_NE(KQFlaggingNoticeOnScreen(), nullptr);
    EXPECT_EQ(pressAt(0.5, made_), (std::vector<std::size_t>{1, 1}));
    event_.carbonModifiers = shiftKey;
    EXPECT_EQ(pressAt(0.5, made_), (std::vector<std::size_t>{1, 1})) << "another key";
    event_.carbonModifiers = 0;

    Movie_Display_Object(made_)->synchronized_Window = timeline.window_ref();
    EXPECT_EQ(pressAt(0.5, made_), (std::vector<std::size_t>{1, 1})) << "a movie following a timeline";
    Movie_Display_Object(made_)->synchronized_Window = nullptr;
    EXPECT_EQ(pressAt(0.5, made_), (std::vector<std::size_t>{0, 1})) << "pressed again: removed";
}

TEST_F(FlagKeyPress, TheNoticeShowsOverAFullScreenMovie)
{
    NSWindow* host = nullptr;
    WindowRef fullScreen = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(host, fullScreen, 0), 0);
    Movie_Display_Object(fullScreen)->full_Screen = true;
    host->orderFront();
    pressAt(2.5, made_);
    ASSERT_NE(KQFlaggingNoticeOnScreen(), nullptr);
    EXPECT_EQ(KQFlaggingNoticeOnScreen()->parentWindow(), host);
}

class SorterFlagKeyPress : public FlagKeyPress {
protected:
    SorterFlagKeyPress() : FlagKeyPress(CFSTR("sorter")) {}
    ~SorterFlagKeyPress() override
    {
        for (SPREAD_SHEET_class__* sheet : sorters())
            delete sheet;
    }

    static std::vector<SPREAD_SHEET_class__*> sorters()
    {
        std::vector<SPREAD_SHEET_class__*> found;
        for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
            if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window); sheet && sheet->c_Variation == KQSpreadsheetType_Sorter)
                found.push_back(sheet);
        return found;
    }
};

TEST_F(SorterFlagKeyPress, TheKeyOfASorterFlagSendsTheFlaggedInstanceToASorter)
{
    pressAt(2.5, made_);
    ASSERT_EQ(sorters().size(), 1u);
    SPREAD_SHEET_class__* sorter = sorters().front();
    ASSERT_EQ(sorter->c_nu_Rows, 1);
    const auto cellText = [&](SInt32 type) {
        return CFStringToUTF8(CFRef<CFStringRef>::adopt(sorter->Get_Cell_as_cfString(sorter->Get_First_Column_of_Type(type), 1)).get());
    };
    const auto code = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(2));
    EXPECT_EQ(cellText(kColumnCode), CFStringToUTF8(code.get()));
    EXPECT_EQ(cellText(kColumnInstanceFlag), "Good");

    EXPECT_EQ(pressAt(2.5, made_), (std::vector<std::size_t>{0, 0})) << "pressed again: removed, nothing sent";
    EXPECT_EQ(sorter->c_nu_Rows, 1);
}

}  // namespace
