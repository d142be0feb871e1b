#include "capture/older/oldest_grabber.h"

#include "capture/services.h"
#include "capture/older/grabber_parts.h"
#include "capture/older/oldest_capture_window.h"
#include "model/capture/legacy_capture_state.h"
#include "core/event_pump.h"
#include "core/text/translated_message.h"
#include "core/window_types.h"
#include "platform/appkit/services/beep.h"
#include "platform/cf/clock.h"
#include "platform/media/movie.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/windows/window_order.h"

#include <array>
#include <cstring>

ComponentInstance theSequenceGrabber = nullptr;
SGChannel g_VideoChannel = nullptr;
SGChannel g_soundChannel = nullptr;
WindowRef g_theCaptureWindowPtr = nullptr;
std::optional<GrabberUserData> g_user_data_Video;
std::optional<GrabberUserData> g_user_data_Sound;
SInt32 g_VIDEO_card_Type = 0;
SInt32 sg_Initializing_Error_capture_Window = 0;
SInt32 g_Dont_allow_theSG_any_time = 0;
SInt32 g_Idle_error = 0;

namespace {

constexpr double kOldIdleInterval = 0.005;
constexpr long kOldChannelUsage = seqGrabRecord | seqGrabPreview | seqGrabPlayDuringRecord;
const CFStringRef kOldVideoSettingsFile = CFSTR("GZ Prefs Video 4 old");
const CFStringRef kOldSoundSettingsFile = CFSTR("GZ Prefs Sound 4 old");
const char* const kNoOldDevice = " (video device not found)";
constexpr SInt32 kOldPAL = 0x50414C20;    // 'PAL '
constexpr SInt32 kOldNTSC = 0x4E545343;   // 'NTSC'
constexpr SInt32 kOldSECAM = 0x5343414D;  // 'SCAM'

double g_lastGrabberIdle = -1;

void tellOldGrabber(CFStringRef english)
{
    Msg(translatedMessage(english).get());
}

bool oldSettingsSkipChordHeld()
{
    const UInt32 keys = GetCurrentKeyModifiers();
    return (keys & optionKey) && (keys & shiftKey) && (keys & controlKey);
}

bool oldestCaptureWindowOpen()
{
    return Count_Windows_of_Type(CAPTURE_WINDOW) > 0;
}

// The settings file's bytes; none when it is missing or unreadable.
std::optional<std::vector<UInt8>> readOldSettings(CFStringRef file)
{
    Handle block = nullptr;
    long size = 0;
    if (Read_Handle_data_and_Handle_Size_in_Preferences(file, block, size) != 0 || !block)
        return std::nullopt;
    std::vector<UInt8> bytes(reinterpret_cast<UInt8*>(*block), reinterpret_cast<UInt8*>(*block) + size);
    DisposeHandle(block);
    return bytes;
}

// The saved settings of the file; the message when they are damaged (what was read is kept).
std::optional<GrabberUserData> savedOldSettings(CFStringRef file)
{
    const auto bytes = readOldSettings(file);
    if (!bytes)
        return std::nullopt;
    GrabberUserData settings;
    if (!GRABBER__User_Data_From_Bytes(*bytes, settings))
        tellOldGrabber(CFSTR("Could not convert user data from file."));
    return settings;
}

void forgetOldGrabber()
{
    theSequenceGrabber = nullptr;
    g_VideoChannel = nullptr;
    g_soundChannel = nullptr;
}

}  // namespace

// ---- The grabber ----

ComponentInstance Make_Sequence_Grabber(WindowRef window)
{
    ComponentInstance grabber = OpenDefaultSequenceGrabber();
    if (!grabber) {
        sg_Initializing_Error_capture_Window = 1;
        return nullptr;
    }
    OSErr result = SGInitialize(grabber);
    if (result != noErr) {
        grabberConsole("Could not inititalise sequence grabber.");
        sg_Initializing_Error_capture_Window = 1;
    } else if ((result = SGSetGWorld(grabber, window)) != noErr) {
        grabberConsole("Could not set graphics world.");
    }
    if (result == noErr)
        return grabber;
    CloseComponent(grabber);
    sg_Initializing_Error_capture_Window = 1;
    return nullptr;
}

void Make_Grab_Channels(ComponentInstance grabber, SGChannel* video, SGChannel* sound, const Rect& bounds)
{
    std::string error;
    if (SGNewChannel(grabber, kGrabberVideoChannel, video, &error) != noErr) {
        grabberConsole("SGNewChannel for video " + error);
    } else if (SGSetChannelBounds(*video, bounds) != noErr || SGSetChannelUsage(*video, kOldChannelUsage) != noErr) {
        SGDisposeChannel(grabber, *video);
        *video = nullptr;
    }
    if (SGNewChannel(grabber, kGrabberSoundChannel, sound, &error) != noErr) {
        grabberConsole("SGNewChannel for sound " + error);
    } else if (SGSetChannelUsage(*sound, kOldChannelUsage) != noErr) {
        SGDisposeChannel(grabber, *sound);
        *sound = nullptr;
    }
}

void FinishUp_Sequence_Grabber()
{
    if (theSequenceGrabber) {
        std::ignore = SGStop(theSequenceGrabber);
        SGDisposeChannel(theSequenceGrabber, g_VideoChannel);
        SGDisposeChannel(theSequenceGrabber, g_soundChannel);
        CloseComponent(theSequenceGrabber);
    }
    forgetOldGrabber();
}

SInt32 Temp_Initialise_Sequence_Grabber_and_Channels()
{
    if (theSequenceGrabber || g_VideoChannel || g_soundChannel) {
        grabberConsole("Sequence grabber already open.");
        return 1;
    }
    theSequenceGrabber = OpenDefaultSequenceGrabber();
    if (!theSequenceGrabber) {
        NSBeep();
        tellOldGrabber(CFSTR("Could not make sequence grabber."));
        return 0;
    }
    if (SGInitialize(theSequenceGrabber) != noErr) {
        CloseComponent(theSequenceGrabber);
        theSequenceGrabber = nullptr;
        return 1;
    }
    std::string error;
    if (SGNewChannel(theSequenceGrabber, kGrabberVideoChannel, &g_VideoChannel, &error) != noErr)
        grabberConsole("SGNewChannel for video " + error);
    if (SGNewChannel(theSequenceGrabber, kGrabberSoundChannel, &g_soundChannel, &error) != noErr)
        grabberConsole("SGNewChannel for sound " + error);
    return 0;
}

// ---- The idler ----

OSErr SGIdle_sparingly(ComponentInstance grabber)
{
    const double now = platform::clock().uptimeSeconds();
    if (g_lastGrabberIdle >= 0 && now >= g_lastGrabberIdle && now - g_lastGrabberIdle <= kOldIdleInterval)
        return noErr;
    g_lastGrabberIdle = now;
    return SGIdle(grabber);
}

OSErr do_SGIdle(ConstStr255Param)
{
    if (!g_VideoChannel || !g_soundChannel || !theSequenceGrabber || g_Dont_allow_theSG_any_time)
        return noErr;
    const OSErr result = SGIdle_sparingly(theSequenceGrabber);
    if (result != noErr)
        NSBeep();
    if (!g_break_out_of_capturing) {
        core::handleNextEvent(0);
        if (result != noErr)
            ++g_Idle_error;
    }
    return result;
}

OSErr do_SGIdle(long count)
{
    for (long n = 0; n < count; ++n) {
        if (g_Dont_allow_theSG_any_time || !theSequenceGrabber || !g_VideoChannel || !g_theCaptureWindowPtr)
            break;
        const OSErr result = SGIdle_sparingly(theSequenceGrabber);
        if (result != noErr)
            NSBeep();
        core::handleNextEvent(0);
        if (result != noErr) {
            ++g_Idle_error;
            return result;
        }
        if (g_break_out_of_capturing)
            return noErr;
    }
    return noErr;
}

// ---- Saved settings ----

void Get_Card_Video_Description_From_Disk()
{
    if (oldSettingsSkipChordHeld() || !g_VideoChannel)
        return;
    if (!theSequenceGrabber) {
        tellOldGrabber(CFSTR("The sequence grabber is not available."));
        return;
    }
    if (auto settings = savedOldSettings(kOldVideoSettingsFile)) {
        g_user_data_Video = std::move(settings);
        if (SGSetChannelSettings(theSequenceGrabber, g_VideoChannel, *g_user_data_Video) != noErr)
            Inval_bottom_strip_of_front_Capture_window();
        std::ignore = SGSetChannelSettings(theSequenceGrabber, g_VideoChannel, *g_user_data_Video);
    }
    ClearMoviesStickyError();
}

void Get_Card_Sound_Description_From_Disk()
{
    if (oldSettingsSkipChordHeld() || !g_soundChannel)
        return;
    if (!theSequenceGrabber) {
        tellOldGrabber(CFSTR("Could not find sequence grabber."));
        return;
    }
    if (auto settings = savedOldSettings(kOldSoundSettingsFile)) {
        g_user_data_Sound = std::move(settings);
        std::ignore = SGSetChannelSettings(theSequenceGrabber, g_soundChannel, *g_user_data_Sound);
    }
    ClearMoviesStickyError();
}

void Save_Video_Settings()
{
    if (!theSequenceGrabber || !g_VideoChannel || !oldestCaptureWindowOpen())
        return;
    g_user_data_Video = GrabberUserData{};
    std::ignore = SGSetChannelClip(g_VideoChannel, {0, 0, 0, 0});
    const OSErr read = SGGetChannelSettings(g_VideoChannel, *g_user_data_Video);
    Rect preview{};
    if (Capture_Class* window = Capture_Class::front())
        window->Get_Rect_For_Preview_Movie_Given_Window_Size(preview);
    std::ignore = SGSetChannelClip(g_VideoChannel, preview);
    if (read != noErr) {
        tellOldGrabber(CFSTR("Could not configure user settings."));
        return;
    }
    OSType compressor = 0;
    if (SGGetVideoCompressorType(g_VideoChannel, &compressor) != noErr) {
        tellOldGrabber(CFSTR("Could not get compressor type."));
        return;
    }
    const std::vector<UInt8> bytes = GRABBER__Flatten_User_Data(*g_user_data_Video);
    Handle block = NewHandle(static_cast<Size>(bytes.size()));
    if (!block)
        return;
    std::memcpy(*block, bytes.data(), bytes.size());
    Save_Handle_data_and_Handle_Size_in_Preferences_as(kOldVideoSettingsFile, block, static_cast<long>(compressor));
    DisposeHandle(block);
}

// ---- Video standard and card ----

void Check_Video_Component_and_Preferences_PAL_NTSC_Settings(long keepStandard)
{
    if (!g_VideoChannel || !oldestCaptureWindowOpen())
        return;
    long flags = 0;
    if (VDGetCurrentFlags(g_VideoChannel, &flags) != noErr) {
        grabberConsole("Could not get current flags.");
        return;
    }
    if (keepStandard)
        return;
    const CaptureServices& capture = captureServices();
    for (const auto& [flag, code] : {std::pair{digiInSignalPAL, kOldPAL}, std::pair{digiInSignalNTSC, kOldNTSC},
                                     std::pair{digiInSignalSECAM, kOldSECAM}}) {
        if ((flags & flag) && capture.videoStandard() != code)
            capture.setVideoStandard(code);
    }
}

void Get_Video_Capture_Card_Name(std::string& name)
{
    Get_Video_Capture_Card_Name(name, nullptr, nullptr, false);
}

void Get_Video_Capture_Card_Name(std::string& name, OSType* compressorType, long* other, bool restoreSettings)
{
    name = kNoOldDevice;
    if (other)
        *other = 0;
    bool opened = false;
    if (!theSequenceGrabber) {
        if (Temp_Initialise_Sequence_Grabber_and_Channels() != 0)
            return;
        opened = true;
        if (restoreSettings)
            Get_Card_Video_Description_From_Disk();
    }
    std::string found;
    if (!g_VideoChannel || VDGetCompressionTypeName(g_VideoChannel, found) != noErr) {
        grabberConsole("Error SGGetVideoDigitizerComponent");
        return;
    }
    if (compressorType && SGGetVideoCompressorType(g_VideoChannel, compressorType) != noErr)
        return;
    name = found;
    if (opened)
        FinishUp_Sequence_Grabber();
}

SInt32 Set_Video_Card_Type(const std::string& name)
{
    static const std::array<std::pair<const char*, SInt32>, 7> kFamilies{{{"TARGA", 2},
                                                                         {"miro", 1},
                                                                         {"Media", 3},
                                                                         {"Component Video", 4},
                                                                         {"Apple Component Video - YUV", 5},
                                                                         {"Apple DV", 6},
                                                                         {"D1 Desktop\xE2\x84\xA2 422 Uncompressed", 7}}};
    g_VIDEO_card_Type = 0;
    for (const auto& [text, type] : kFamilies)
        if (name.find(text) != std::string::npos)
            g_VIDEO_card_Type = type;
    return g_VIDEO_card_Type;
}

SInt32 Set_Video_Card_Type()
{
    std::string name;
    Get_Video_Capture_Card_Name(name);
    return Set_Video_Card_Type(name);
}
