#include "capture/older/sound_capture_window.h"

#include "capture/capture_window_views.h"
#include "capture/older/grabber_window.h"
#include "core/translated_message.h"
#include "core/translation.h"
#include "core/window_types.h"
#include "platform/appkit/clock.h"
#include "platform/appkit/prompt.h"
#include "platform/appkit/window.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/media/capture_movie_output.h"
#include "platform/media/capture_session.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/volumes.h"
#include "ui/messages.h"
#include "ui/preferences_folder.h"
#include "ui/window_bases.h"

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

class SoundCaptureWindow;
std::vector<SoundCaptureWindow*> g_soundWindows;   // front first

class SoundCaptureWindow final : public KQWindowController {
public:
    ~SoundCaptureWindow() override { dispose(); }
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
        if (grabber_)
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
        grabber_ = std::move(session);
        return 0;
    }

    SInt32 Record_Sound_To_Disk()
    {
        if (!grabber_)
            return -1;
        const std::string folder = fs::path(APPLICATION_PREFERENCES___Path_for_Name(soundCF(kTempName).get())).parent_path().string();
        const std::string file = SOUND__Temp_File_Name(folder);
        if (file.empty()) {
            Close_Dispose_Sequence_Grabber_and_Sound_Channel();
            return -1;
        }
        temp_file_ = file;
        sg_CAPTURING_AUDIO = 1;
        grabber_->startRunning();
        grabber_->movieFileOutput().startRecordingToFile(temp_file_, &delegate_);
        figures_.start(freeMBAt(folder), platform::clock().uptimeSeconds());
        return 0;
    }

    SInt32 Idle_Sequence_Grabber()
    {
        if (!grabber_)
            return -1;
        figures_.idle(freeMBAt(fs::path(temp_file_).parent_path().string()), platform::clock().uptimeSeconds());
        if (figures_.lastFreeMB < kMinimumFreeMB) {
            Stop();
            Msg(translatedMessage(CFSTR("There is not enough room on the main drive to continue recording.")).get());
        }
        Draw_Content_();
        return 0;
    }

    SInt32 Stop()
    {
        if (grabber_) {
            Close_Dispose_Sequence_Grabber_and_Sound_Channel();
            sg_CAPTURING_AUDIO = 0;
        }
        if (play_movie_) {
            play_movie_->stop();
            play_movie_ = {};
        }
        return 0;
    }

    void Close_Dispose_Sequence_Grabber_and_Sound_Channel()
    {
        if (grabber_)
            grabber_->stopRunning();   // the recording's file is complete when this returns
        grabber_.reset();
    }

    SInt32 Play_Temp_Movie()
    {
        Stop();
        QTMovie* movie = openMovie(temp_file_);
        if (!movie) {
            Msg(translatedMessage(CFSTR("Please record an audio track.")).get());
            return -1;
        }
        play_movie_ = CFRef<QTMovie*>::retain(movie);
        play_movie_->play();
        return 0;
    }

    SInt32 Save_Movie()
    {
        Stop();
        if (!openMovie(temp_file_)) {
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
        const OSErr saved = SOUND__Save_Stand_Alone_Movie(temp_file_, answer.path);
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

    const std::string& tempFile() const { return temp_file_; }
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
        if (!temp_file_.empty()) {
            std::error_code error;
            fs::remove(temp_file_, error);
            if (error && error != std::errc::no_such_file_or_directory)
                grabberConsole("Error deleting - temp sound");
            temp_file_.clear();
        }
        if (g_soundWindows.empty())
            sg_CAPTURING_AUDIO = 0;
    }

    std::unique_ptr<platform::media::CaptureSession> grabber_;
    SoundRecordingDelegate delegate_;
    CFRef<QTMovie*> play_movie_;
    std::string temp_file_;
    std::string device_;
    SoundRecordingFigures figures_;
    NSTextField* status_ = nullptr;
    NSNotificationCenter::Token closing_ = 0;
};

SoundCaptureWindow* frontSoundWindow()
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
    mbAtStart = freeMB;
    startSeconds = seconds;
}

void SoundRecordingFigures::idle(double freeMB, double seconds)
{
    recordedMB = mbAtStart - freeMB;
    elapsedSeconds = seconds - startSeconds;
    if (lastFreeMB >= 0 && freeMB != lastFreeMB) {
        dataRate = elapsedSeconds > 0 ? recordedMB / elapsedSeconds * 1024 : 0;
        if (++rateUpdateCount <= kHiddenRateChanges)
            dataRate = 0;
    }
    lastFreeMB = freeMB;
}

std::string SOUND__Status_Text(const SoundRecordingFigures& figures)
{
    if (figures.recordedMB == 0)
        return {};
    char text[160];
    int length = std::snprintf(text, sizeof text, "Size: %.2f MB     ", figures.recordedMB);
    if (figures.elapsedSeconds != 0)
        length += std::snprintf(text + length, sizeof text - length, "Time: %ld s     ", static_cast<long>(figures.elapsedSeconds));
    if (figures.dataRate != 0)
        std::snprintf(text + length, sizeof text - length, "Rate: %ld K/s", static_cast<long>(figures.dataRate));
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
    auto* controller = new SoundCaptureWindow();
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
        if (SoundCaptureWindow* window = frontSoundWindow())
            window->Idle_Sequence_Grabber();
    return 0;
}

SInt32 SOUND__Press_Button(SInt32 button)
{
    SoundCaptureWindow* window = frontSoundWindow();
    return window ? window->press(button) : -1;
}

std::string SOUND__Temp_File()
{
    SoundCaptureWindow* window = frontSoundWindow();
    return window ? window->tempFile() : std::string();
}

std::string SOUND__Status_Line()
{
    SoundCaptureWindow* window = frontSoundWindow();
    return window ? window->statusLine() : std::string();
}
