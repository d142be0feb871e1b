// The oldest capture window: its dimension text, the card family of a name, the
// channel settings saved and restored (also from a damaged or stale file), the throttled idler,
// and the window on the test camera (one window, its ribbon, live preview and place) and without
// a camera (the no-video sign).
#include "capture/services.h"
#include "capture/older/oldest_capture_window.h"

#include "capture/capture_window_position.h"
#include "capture/older/oldest_grabber.h"
#include "core/window_types.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/media/capture/capture_preview_view.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "support/environment.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/windows/window_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace {

const CFStringRef kVideoFile = CFSTR("GZ Prefs Video 4 old");
const CFStringRef kSoundFile = CFSTR("GZ Prefs Sound 4 old");
const CFStringRef kPlaceFile = CFSTR("GZ record window 4");

bool sameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

RGBColor pixel(WindowRef window, SInt16 h, SInt16 v)
{
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GetWindowPort(window));
    RGBColor colour{};
    GetCPixel(h, v, &colour);
    SetPort(saved);
    return colour;
}

void writeSettingsFile(CFStringRef file, const std::vector<UInt8>& bytes)
{
    Handle block = NewHandle(static_cast<Size>(bytes.size()));
    ASSERT_NE(block, nullptr);
    if (!bytes.empty())
        std::memcpy(*block, bytes.data(), bytes.size());
    Save_Handle_data_and_Handle_Size_in_Preferences_as(file, block, 0);
    DisposeHandle(block);
}

TEST(OldestCaptureGeometry, DimensionTextAndStoredPlace)
{
    struct Text {
        SInt32 width, height;
        const char* text;
    };
    for (const Text& t : {Text{720, 576, "720  x  576    DV PAL"}, Text{360, 288, "360  x  288    DV PAL"},
                          Text{720, 480, "720  x  480    DV NTSC"}, Text{640, 480, "640  x  480"}})
        EXPECT_EQ(GRABBER__Dimensions_Text(t.width, t.height), t.text);
}

TEST(OldestCaptureCard, TheLastFamilyFoundInTheNameDecides)
{
    struct Case {
        const char* name;
        SInt32 type;
    };
    for (const Case& c : {Case{"Apple DV with TARGA", 6}, Case{"Test camera", 0}, Case{"miro DC30", 1}, Case{"Media 100", 3},
                          Case{"Apple Component Video - YUV", 5}, Case{"D1 Desktop\xE2\x84\xA2 422 Uncompressed", 7}}) {
        EXPECT_EQ(Set_Video_Card_Type(c.name), c.type) << c.name;
        EXPECT_EQ(g_VIDEO_card_Type, c.type) << c.name;
    }
}

TEST(OldestCaptureSettings, BytesRoundTripAndDamageKeepsWhatWasRead)
{
    const std::vector<UInt8> bytes = GRABBER__Flatten_User_Data({"Test camera"});
    GrabberUserData read;
    EXPECT_TRUE(GRABBER__User_Data_From_Bytes(bytes, read));
    EXPECT_EQ(read.device, "Test camera");

    std::vector<UInt8> unknownThenName{0, 0, 0, 10, 'x', 'x', 'x', 'x', 1, 2};
    unknownThenName.insert(unknownThenName.end(), bytes.begin(), bytes.end());
    read = {};
    EXPECT_TRUE(GRABBER__User_Data_From_Bytes(unknownThenName, read));
    EXPECT_EQ(read.device, "Test camera");

    struct Damaged {
        std::vector<UInt8> bytes;
        const char* kept;
    };
    std::vector<UInt8> nameThenOverrun = bytes;
    nameThenOverrun.insert(nameThenOverrun.end(), {0, 0, 1, 0, 'n', 'a', 'm', 'e', 'X'});
    for (const Damaged& d : {Damaged{{0, 0, 0, 3}, ""}, Damaged{{0, 0, 0, 4, 'n', 'a', 'm', 'e'}, ""},
                             Damaged{{0xFF, 0xFF, 0xFF, 0xFF, 'n', 'a', 'm', 'e'}, ""}, Damaged{nameThenOverrun, "Test camera"}}) {
        read = {};
        EXPECT_FALSE(GRABBER__User_Data_From_Bytes(d.bytes, read)) << d.bytes.size();
        EXPECT_EQ(read.device, d.kept) << d.bytes.size();
    }
}

class OldestCaptureWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("QUILL_CAPTURE_TEST_CAMERA", "1", 1);
        for (CFStringRef file : {kVideoFile, kSoundFile, kPlaceFile})
            APPLICATION_PREFERENCES___Delete_File(file);
        prompts_.reset();
    }
    void TearDown() override
    {
        while (Capture_Class::front())
            Close_Movie_Preview_Window();
        FinishUp_Sequence_Grabber();
        ::unsetenv("QUILL_CAPTURE_TEST_CAMERA");
        for (CFStringRef file : {kVideoFile, kSoundFile, kPlaceFile})
            APPLICATION_PREFERENCES___Delete_File(file);
    }
    static CapturePreviewView* previewView(Capture_Class& object)
    {
        NSView* content = NSWindow_contentView(NSWindow::fromWindowRef(object.window));
        for (NSView* view : content ? content->subviews() : std::vector<NSView*>{})
            if (auto* preview = dynamic_cast<CapturePreviewView*>(view))
                return preview;
        return nullptr;
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : prompts_.shown())
            texts.push_back(shown.alert.messageText);
        return texts;
    }

    platform::ScriptedPrompts& prompts_ = testsupport::scriptedPrompts();
};

TEST_F(OldestCaptureWindow, OneWindowPreviewsTheCameraInItsFrameAndKeepsItsPlace)
{
    ASSERT_EQ(Create_new_Capture_Class_Window(), 0);
    Capture_Class* object = Capture_Class::front();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(Create_new_Capture_Class_Window(), 0);   // brought to front only
    EXPECT_EQ(Count_Windows_of_Type(CAPTURE_WINDOW), 1);
    ASSERT_NE(g_VideoChannel, nullptr);
    ASSERT_NE(g_soundChannel, nullptr);
    EXPECT_EQ(g_theCaptureWindowPtr, object->window);

    // No remembered place: sized for the PAL preview of the preferences.
    Rect port{};
    GetWindowPortBounds(object->window, &port);
    EXPECT_EQ(port.right - port.left, 414);
    EXPECT_EQ(port.bottom - port.top, 359);
    Rect preview{};
    object->Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
    EXPECT_TRUE(sameRect(preview, {36, 15, 324, 399}));

    // The live picture lies over the preview rectangle.
    CapturePreviewView* view = previewView(*object);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isHidden());
    const NSRect frame = view->frame();
    EXPECT_EQ(frame.origin.x, 15);
    EXPECT_EQ(frame.size.width, 384);
    EXPECT_EQ(frame.size.height, 288);
    EXPECT_EQ(frame.origin.y, 359 - 324);
    EXPECT_TRUE(testsupport::runUntil([&] { return view->hasPicture(); }, 10 * testsupport::kSlowdown));

    // The ribbon: only the record button shows; the ribbon and the frame are painted.
    EXPECT_TRUE(sameRect(object->Get_Button_Rect(1), {7, 14, 31, 44}));
    for (SInt32 hidden : {2, 4})
        EXPECT_LT(object->Get_Button_Rect(hidden).right, -5000) << hidden;
    for (SInt32 empty : {0, 3, 5, 19})
        EXPECT_EQ(object->buttons[empty], nullptr) << empty;
    const RGBColor ribbon = pixel(object->window, 200, 20);
    EXPECT_NEAR(ribbon.red, 50000, 300);
    EXPECT_EQ(ribbon.red, ribbon.blue);
    const RGBColor side = pixel(object->window, 5, 200);
    EXPECT_NEAR(side.green, 50000, 300);

    // The fit and the preview rectangle follow the window's size.
    struct Fit {
        SInt32 width, height, windowWidth, windowHeight;
    };
    for (const Fit& f : {Fit{320, 240, 350, 311}, Fit{384, 288, 414, 359}}) {
        object->Set_Capture_Window_To_Fit_Preview(f.width, f.height);
        GetWindowPortBounds(object->window, &port);
        EXPECT_EQ(port.right - port.left, f.windowWidth) << f.width;
        EXPECT_EQ(port.bottom - port.top, f.windowHeight) << f.width;
    }
    struct Size {
        SInt16 width, height;
        Rect preview;
    };
    for (const Size& s : {Size{350, 200, {36, 15, 165, 335}}, Size{20, 200, {36, 15, 165, 15}}, Size{200, 50, {36, 15, 36, 185}}}) {
        SizeWindow(object->window, s.width, s.height, true);
        object->Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
        EXPECT_TRUE(sameRect(preview, s.preview)) << s.width << "x" << s.height;
    }

    object->Set_Capture_Window_To_Fit_Preview(320, 240);
    Rect placed{};
    EXPECT_EQ(GetWindowBounds(object->window, kWindowContentRgn, &placed), noErr);
    Close_Movie_Preview_Window();
    EXPECT_EQ(Capture_Class::front(), nullptr);
    EXPECT_EQ(theSequenceGrabber, nullptr);
    EXPECT_EQ(g_VideoChannel, nullptr);
    EXPECT_EQ(g_theCaptureWindowPtr, nullptr);
    Rect kept{};
    ASSERT_EQ(Get_capturing_Window_Position_from_File(&kept), 0);
    EXPECT_TRUE(sameRect(kept, placed));

    ASSERT_EQ(Create_new_Capture_Class_Window(), 0);
    ASSERT_NE(Capture_Class::front(), nullptr);
    GetWindowPortBounds(Capture_Class::front()->window, &port);
    EXPECT_EQ(port.right - port.left, 350);
    EXPECT_EQ(port.bottom - port.top, 311);
}

TEST_F(OldestCaptureWindow, SavedSettingsComeBackAndAStaleOrDamagedFileLeavesTheDevice)
{
    // The sound channel takes the camera's own sound unless its saved settings name another input.
    ::setenv("QUILL_CAPTURE_TEST_SOUND", "1", 1);
    writeSettingsFile(kSoundFile, GRABBER__Flatten_User_Data({"Test sound input"}));
    ASSERT_EQ(Create_new_Capture_Class_Window(), 0);
    ::unsetenv("QUILL_CAPTURE_TEST_SOUND");
    ASSERT_NE(g_soundChannel, nullptr);
    EXPECT_EQ(g_soundChannel->device.name, "Test sound input");
    ASSERT_TRUE(g_user_data_Sound.has_value());
    EXPECT_EQ(g_user_data_Sound->device, "Test sound input");
    // Option, Shift and Control held together skip the saved settings.
    writeSettingsFile(kSoundFile, GRABBER__Flatten_User_Data({"Test camera"}));
    OpaqueEventRef chord;
    chord.eventClass = kEventClassKeyboard;
    chord.eventKind = kEventRawKeyDown;
    chord.keyCode = 56;   // Shift
    chord.physicalModifiers = kPhysicalShiftKey | kPhysicalAltKey | kPhysicalMetaKey;   // Option and Control too
    platform::recordInputEvent(chord);
    ASSERT_EQ(GetCurrentKeyModifiers() & (optionKey | shiftKey | controlKey), UInt32(optionKey | shiftKey | controlKey));
    Get_Card_Sound_Description_From_Disk();
    platform::releaseAllInput();
    EXPECT_EQ(g_soundChannel->device.name, "Test sound input");

    Save_Video_Settings();
    Handle block = nullptr;
    long size = 0;
    ASSERT_EQ(Read_Handle_data_and_Handle_Size_in_Preferences(kVideoFile, block, size), 0);
    ASSERT_NE(block, nullptr);
    GrabberUserData saved;
    EXPECT_TRUE(GRABBER__User_Data_From_Bytes({reinterpret_cast<UInt8*>(*block), reinterpret_cast<UInt8*>(*block) + size}, saved));
    DisposeHandle(block);
    EXPECT_EQ(saved.device, "Test camera");
    FSIORefNum file = 0;
    ASSERT_EQ(APPLICATION_PREFERENCES___Open_File(kVideoFile, file), noErr);
    long compressor = 0;
    EXPECT_EQ(FS_Read_Num(compressor, file), noErr);
    std::ignore = FS_Close_File(file);
    EXPECT_EQ(compressor, 0x61766331);   // 'avc1'

    Get_Card_Video_Description_From_Disk();
    ASSERT_TRUE(g_user_data_Video.has_value());
    EXPECT_EQ(g_user_data_Video->device, "Test camera");
    EXPECT_TRUE(messages().empty());

    struct Case {
        std::vector<UInt8> bytes;
        std::vector<std::string> told;
    };
    for (const Case& c : {Case{GRABBER__Flatten_User_Data({"A camera that is gone"}), {}},
                          Case{{0, 0, 0, 40, 'n', 'a', 'm', 'e', 'T'}, {"Could not convert user data from file."}}}) {
        prompts_.reset();
        writeSettingsFile(kVideoFile, c.bytes);
        Get_Card_Video_Description_From_Disk();
        EXPECT_EQ(messages(), c.told);
        ASSERT_NE(g_VideoChannel, nullptr);
        EXPECT_EQ(g_VideoChannel->device.name, "Test camera");
    }
    EXPECT_FALSE(previewView(*Capture_Class::front())->isHidden());

    // The preferred video standard follows the source's lines unless told to keep it.
    const SInt32 standard = captureServices().videoStandard();
    for (const auto& [lines, keep, expected] : {std::tuple{576, 0L, 0x50414C20}, std::tuple{480, 0L, 0x4E545343},
                                                std::tuple{288, 1L, 0x4E545343}, std::tuple{360, 0L, 0x4E545343}}) {
        g_VideoChannel->sourceBounds = {0, 0, static_cast<SInt16>(lines), 720};
        Check_Video_Component_and_Preferences_PAL_NTSC_Settings(keep);
        EXPECT_EQ(captureServices().videoStandard(), expected) << lines;
    }
    captureServices().setVideoStandard(standard);
}

TEST_F(OldestCaptureWindow, WithoutACameraTheWindowStaysWithTheNoVideoSign)
{
    ::unsetenv("QUILL_CAPTURE_TEST_CAMERA");
    const auto devices = platform::media::CaptureDevices();
    if (std::any_of(devices.begin(), devices.end(), [](const auto& device) { return device.hasVideo; }))
        GTEST_SKIP() << "this machine has a camera";
    EXPECT_EQ(Create_new_Capture_Class_Window(), -1);
    Capture_Class* object = Capture_Class::front();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(messages(), std::vector<std::string>{"The video channel could not be initialized."});
    EXPECT_EQ(theSequenceGrabber, nullptr);
    EXPECT_EQ(g_VideoChannel, nullptr);
    Rect preview{};
    object->Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
    const RGBColor fill = pixel(object->window, static_cast<SInt16>(preview.left + 3), static_cast<SInt16>(preview.top + 3));
    EXPECT_NEAR(fill.red, 19000, 300);
    EXPECT_NEAR(fill.green, 10000, 300);
}

TEST_F(OldestCaptureWindow, TheIdlerGivesTheGrabberAtMostOneIdleEvery5Milliseconds)
{
    ASSERT_EQ(Temp_Initialise_Sequence_Grabber_and_Channels(), 0);
    ASSERT_NE(theSequenceGrabber, nullptr);
    EXPECT_EQ(Temp_Initialise_Sequence_Grabber_and_Channels(), 1);   // one at a time
    testsupport::ScopedFakeClock clock;
    const UInt32 before = theSequenceGrabber->idles;
    EXPECT_EQ(do_SGIdle(PSTR("test")), noErr);
    EXPECT_EQ(do_SGIdle(PSTR("test")), noErr);
    EXPECT_EQ(theSequenceGrabber->idles, before + 1);
    clock.advance(0.006);
    std::ignore = do_SGIdle(PSTR("test"));
    EXPECT_EQ(theSequenceGrabber->idles, before + 2);
    g_Dont_allow_theSG_any_time = 1;
    clock.advance(0.006);
    std::ignore = do_SGIdle(PSTR("test"));
    EXPECT_EQ(theSequenceGrabber->idles, before + 2);
    g_Dont_allow_theSG_any_time = 0;

    std::string name;
    Get_Video_Capture_Card_Name(name);   // the grabber open here stays
    EXPECT_EQ(name, "Test camera");
    EXPECT_NE(theSequenceGrabber, nullptr);
    FinishUp_Sequence_Grabber();
    Get_Video_Capture_Card_Name(name);   // one opened for the question goes
    EXPECT_EQ(name, "Test camera");
    EXPECT_EQ(theSequenceGrabber, nullptr);
}

}  // namespace
