#include "capture/older/sound_capture_window.h"

#include "capture/capture_window_views.h"
#include "capture/older/grabber_window.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/cf/clock.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/media/capture/capture_movie_output.h"
#include "platform/media/capture/capture_session.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/volumes.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/windows/window_bases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

SInt32 sg_CAPTURING_AUDIO = 0;

namespace {

namespace fs = std::filesystem;

constexpr const char* kTempName = "GZ temp AUDIO";
constexpr SInt32 kMaximumTempNumber = 999;
constexpr SInt32 kHiddenRateChanges = 7;
constexpr double kMinimumFreeMB = 300;
constexpr SInt32 kStopIdles = 20;
const CFStringRef kSettingsFile = CFSTR("GZ AUDIO CAPTURE");

enum : SInt32 { kRecord = 1, kStop = 2, kPlay = 4, kSave = 5, kSettings = 6 };

CFRef<CFStringRef> soundCF(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

CFRef<CFURLRef> fileURL(const std::string& path)
{
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, soundCF(path).get(), kCFURLPOSIXPathStyle, false));
}

QTMovie* openMovie(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error))
        return nullptr;
    const auto url = fileURL(path);
    return url ? QTMovie::movieWithURL(url.get()) : nullptr;
}

double freeMBAt(const std::string& folder)
{
    VolumeParameters volume;
    if (GetVolumeParametersForPath(folder, &volume) != noErr)
        return 0;
    return MB_from_wide_Bytes(volume.freeBytes);
}

std::vector<platform::media::CaptureDeviceInfo> soundInputs()
{
    std::vector<platform::media::CaptureDeviceInfo> found;
    for (auto& device : platform::media::CaptureDevices())
        if (device.hasAudio && !device.hasVideo)
            found.push_back(std::move(device));
    return found;
}

class SoundRecordingDelegate final : public platform::media::CaptureRecordingDelegate {
public:
    void captureOutputDidStartRecording(const std::string&) override {}
    void captureOutputDidFinishRecording(const std::string& path, const platform::media::CaptureError& error) override
    {
        if (error.code)
            grabberConsole("Sound recording ended early: " + path);
    }
    void captureOutputDidFailToStartRecording(const std::string& path, const platform::media::CaptureError& error) override
    {
        grabberConsole("Could not record sound into " + path + ": " + std::to_string(error.code));
    }
};

class Capture_Sound_class__;
std::vector<Capture_Sound_class__*> g_soundWindows;   // front first

class Capture_Sound_class__ final : public KQWindowController {
public:
    ~Capture_Sound_class__() override { dispose(); }
    long defaultWindowType() const override { return CAPTURE_SOUND_WINDOW; }

    void loadWindow() override
    {
        auto* window = new KQWindow(NSMakeRect(500, 50, 430, 80), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        window->setTitle(CFSTR("Record sound"));
        auto* content = new NSView(NSMakeRect(0, 0, 430, 80));
        NSWindow_setContentView(window, content);
        content->release();
        double left = 10;
        for (const auto& [title, action] : {std::pair{CFSTR("Record"), CFSTR("record:")}, std::pair{CFSTR("Stop"), CFSTR("stop:")},
                                            std::pair{CFSTR("Play"), CFSTR("play:")}, std::pair{CFSTR("Save"), CFSTR("save:")},
                                            std::pair{CFSTR("Settings"), CFSTR("settings:")}}) {
            addCaptureButton(content, NSMakeRect(left, 40, 76, 28), title, action, this);
            left += 76 + 6;
        }
        status_ = addCaptureLabel(content, NSMakeRect(10, 8, 410, 20));
        setWindow(window);
        window->release();
    }

    void windowDidLoad() override
    {
        KQWindowController::windowDidLoad();
        closing_ = NSNotificationCenter::defaultCenter()->addObserver(NSWindowWillCloseNotification, static_cast<const void*>(window()),
                                                                      [this](const NSNotification&) { dispose(); });
        g_soundWindows.insert(g_soundWindows.begin(), this);
    }

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        for (const auto& [name, button] : {std::pair{CFSTR("record:"), kRecord}, std::pair{CFSTR("stop:"), kStop},
                                           std::pair{CFSTR("play:"), kPlay}, std::pair{CFSTR("save:"), kSave},
                                           std::pair{CFSTR("settings:"), kSettings}}) {
            if (CFEqual(action, name)) {
                press(button);
                return true;
            }
        }
        return KQWindowController::tryToPerform_with(action, sender);
    }

    SInt32 press(SInt32 button)
    {
        switch (button) {
        case kRecord:
            return Start_Record();
        case kStop:
            return Stop();
        case kPlay:
            return Play_Temp_Movie();
        case kSave:
            return Save_Movie();
        case kSettings:
            return Do_Sound_Settings();
        default:
            return -1;
        }
    }

    SInt32 Start_Record()
    {
        Stop();
        figures_ = {};
        if (Initialise_Sound_Sequence_Grabber() != 0)
            return -1;
        return Record_Sound_To_Disk();
    }

    SInt32 Initialise_Sound_Sequence_Grabber()
    {
        if (sound_grabber)
            return 0;
        Load_Sound_Settings();
        const auto inputs = soundInputs();
        const auto chosen = std::find_if(inputs.begin(), inputs.end(), [&](const auto& d) { return d.name == device_; });
        if (inputs.empty()) {
            Msg(translatedMessage(CFSTR("Could not find sound sequence grabber.")).get());
            return -1;
        }
        auto session = std::make_unique<platform::media::CaptureSession>();
        std::string error;
        if (!session->addInput((chosen != inputs.end() ? *chosen : inputs.front()).source, &error)) {
            grabberConsole("Error SGNewChannel " + error);
            Msg(translatedMessage(CFSTR("Could not initialize sound sequence grabber.")).get());
            return -1;
        }
        sound_grabber = std::move(session);
        return 0;
    }

    SInt32 Record_Sound_To_Disk()
    {
        if (!sound_grabber)
            return -1;
        const std::string folder = fs::path(APPLICATION_PREFERENCES___Path_for_Name(soundCF(kTempName).get())).parent_path().string();
        const std::string file = SOUND__Temp_File_Name(folder);
        if (file.empty()) {
            Close_Dispose_Sequence_Grabber_and_Sound_Channel();
            return -1;
        }
        temp_file = file;
        sg_CAPTURING_AUDIO = 1;
        sound_grabber->startRunning();
        sound_grabber->movieFileOutput().startRecordingToFile(temp_file, &delegate_);
        figures_.start(freeMBAt(folder), platform::clock().uptimeSeconds());
        return 0;
    }

    SInt32 Idle_Sequence_Grabber()
    {
        if (!sound_grabber)
            return -1;
        figures_.idle(freeMBAt(fs::path(temp_file).parent_path().string()), platform::clock().uptimeSeconds());
        if (figures_.lastFreeMB < kMinimumFreeMB) {
            Stop();
            Msg(translatedMessage(CFSTR("There is not enough room on the main drive to continue recording.")).get());
        }
        Draw_Content_();
        return 0;
    }

    SInt32 Stop()
    {
        if (sound_grabber) {
            Close_Dispose_Sequence_Grabber_and_Sound_Channel();
            sg_CAPTURING_AUDIO = 0;
        }
        if (play_movie) {
            play_movie->stop();
            play_movie = {};
        }
        return 0;
    }

    void Close_Dispose_Sequence_Grabber_and_Sound_Channel()
    {
        if (sound_grabber)
            sound_grabber->stopRunning();   // the recording's file is complete when this returns
        sound_grabber.reset();
    }

    SInt32 Play_Temp_Movie()
    {
        Stop();
        QTMovie* movie = openMovie(temp_file);
        if (!movie) {
            Msg(translatedMessage(CFSTR("Please record an audio track.")).get());
            return -1;
        }
        play_movie = CFRef<QTMovie*>::retain(movie);
        play_movie->play();
        return 0;
    }

    SInt32 Save_Movie()
    {
        Stop();
        if (!openMovie(temp_file)) {
            Msg(translatedMessage(CFSTR("Please record an audio track to save.")).get());
            return -1;
        }
        platform::SavePanelRequest request;
        request.title = CFStringToUTF8(KQTranslate(CFSTR("Save audio file"), CFSTR("sound capture window")));
        request.proposedName = "Audio file";
        request.requiredExtension = "mov";
        const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
        if (!answer.confirmed)
            return 0;
        const OSErr saved = SOUND__Save_Stand_Alone_Movie(temp_file, answer.path);
        if (saved != noErr) {
            grabberConsole("Cannot save with this name. " + std::to_string(saved));
            Msg(translatedMessage(CFSTR("Cannot save with this name.")).get());
        }
        return saved;
    }

    SInt32 Do_Sound_Settings()
    {
        Stop();
        std::vector<std::string> names;
        for (const auto& input : soundInputs())
            names.push_back(input.name);
        if (names.empty())
            return -1;
        Load_Sound_Settings();
        const auto chosen = GRABBER__Choose_Device(CFStringToUTF8(translatedMessage(CFSTR("Sound source")).get()), names, device_);
        if (chosen) {
            device_ = *chosen;
            Save_Sound_Settings();
        }
        return 0;
    }

    SInt32 Load_Sound_Settings()
    {
        const auto stored = GRABBER__Load_Device_Setting(kSettingsFile);
        if (!stored) {
            grabberConsole(" ______ NO SOUND PREFS _____");
            return -1;
        }
        device_ = *stored;
        return 0;
    }

    SInt32 Save_Sound_Settings() { return GRABBER__Save_Device_Setting(kSettingsFile, device_); }

    void Draw_Content_()
    {
        if (status_)
            status_->setStringValue(soundCF(SOUND__Status_Text(figures_)).get());
    }

    const std::string& tempFile() const { return temp_file; }
    std::string statusLine() const { return SOUND__Status_Text(figures_); }

private:
    void dispose()
    {
        if (closing_) {
            NSNotificationCenter::defaultCenter()->removeObserver(closing_);
            closing_ = 0;
        }
        std::erase(g_soundWindows, this);
        Stop();
        if (!temp_file.empty()) {
            std::error_code error;
            fs::remove(temp_file, error);
            if (error && error != std::errc::no_such_file_or_directory)
                grabberConsole("Error deleting - temp sound");
            temp_file.clear();
        }
        if (g_soundWindows.empty())
            sg_CAPTURING_AUDIO = 0;
    }

    std::unique_ptr<platform::media::CaptureSession> sound_grabber;
    SoundRecordingDelegate delegate_;
    CFRef<QTMovie*> play_movie;
    std::string temp_file;
    std::string device_;
    SoundRecordingFigures figures_;
    NSTextField* status_ = nullptr;
    NSNotificationCenter::Token closing_ = 0;
};

Capture_Sound_class__* frontSoundWindow()
{
    return g_soundWindows.empty() ? nullptr : g_soundWindows.front();
}

}  // namespace

std::string SOUND__Temp_File_Name(const std::string& folder)
{
    for (SInt32 n = 0; n <= kMaximumTempNumber; ++n) {
        const fs::path file = fs::path(folder) / (n == 0 ? std::string(kTempName) : std::string(kTempName) + " " + std::to_string(n));
        std::error_code error;
        fs::remove(file, error);
        if (!fs::exists(fs::symlink_status(file, error)))
            return file.string();
    }
    return {};
}

void SoundRecordingFigures::start(double freeMB, double seconds)
{
    *this = {};
    storage_at_start_MB = freeMB;
    record_start_seconds = seconds;
}

void SoundRecordingFigures::idle(double freeMB, double seconds)
{
    recorded_MB = storage_at_start_MB - freeMB;
    elapsed_seconds = seconds - record_start_seconds;
    if (lastFreeMB >= 0 && freeMB != lastFreeMB) {
        data_rate = elapsed_seconds > 0 ? recorded_MB / elapsed_seconds * 1024 : 0;
        if (++rate_update_count <= kHiddenRateChanges)
            data_rate = 0;
    }
    lastFreeMB = freeMB;
}

std::string SOUND__Status_Text(const SoundRecordingFigures& figures)
{
    if (figures.recorded_MB == 0)
        return {};
    char text[160];
    int length = std::snprintf(text, sizeof text, "Size: %.2f MB     ", figures.recorded_MB);
    if (figures.elapsed_seconds != 0)
        length += std::snprintf(text + length, sizeof text - length, "Time: %ld s     ", static_cast<long>(figures.elapsed_seconds));
    if (figures.data_rate != 0)
        std::snprintf(text + length, sizeof text - length, "Rate: %ld K/s", static_cast<long>(figures.data_rate));
    return text;
}

OSErr SOUND__Save_Stand_Alone_Movie(const std::string& source, const std::string& destination)
{
    QTMovie* movie = openMovie(source);
    if (!movie)
        return invalidMovie;
    CFRef<CFDictionaryRef> flatten = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, reinterpret_cast<const void**>(const_cast<CFStringRef*>(&QTMovieFlatten)),
                           reinterpret_cast<const void**>(const_cast<CFBooleanRef*>(&kCFBooleanTrue)), 1,
                           &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFErrorRef error = nullptr;
    if (movie->writeToFile_withAttributes_error(soundCF(destination).get(), flatten.get(), &error))
        return noErr;
    const OSErr code = error ? static_cast<OSErr>(CFErrorGetCode(error)) : ioErr;
    if (error)
        CFRelease(error);
    return code;
}

WindowRef Create_Capture_Sound_Window()
{
    auto* controller = new Capture_Sound_class__();
    if (!controller->window()) {
        delete controller;
        return nullptr;
    }
    controller->initWithWindow(controller->window());   // released when its window closes
    controller->window()->makeKeyAndOrderFront();
    return controller->window()->windowRef_();
}

SInt32 Idle_Sequence_Grabber_AUDIO_Capture()
{
    if (sg_CAPTURING_AUDIO)
        if (Capture_Sound_class__* window = frontSoundWindow())
            window->Idle_Sequence_Grabber();
    return 0;
}

SInt32 SOUND__Press_Button(SInt32 button)
{
    Capture_Sound_class__* window = frontSoundWindow();
    return window ? window->press(button) : -1;
}

std::string SOUND__Temp_File()
{
    Capture_Sound_class__* window = frontSoundWindow();
    return window ? window->tempFile() : std::string();
}

std::string SOUND__Status_Line()
{
    Capture_Sound_class__* window = frontSoundWindow();
    return window ? window->statusLine() : std::string();
}
