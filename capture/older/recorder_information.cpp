// The capture information file of the older recorder's package: the formats the devices deliver,
// the preview's size and proportion, the start date of the recording and the start of the live
// movie, as the capture timeline and the capture front door read them.
#include "capture/older/recorder_wx.h"

#include "core/files/capture_package.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/data.h"
#include "platform/cf/date.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"
#include "ui/dialogs/file_failures.h"

#include <cstdio>
#include <cstring>

namespace {

using Dictionary = CFRef<CFMutableDictionaryRef>;

constexpr UInt32 kLinearPCMFormat = 0x6C70636D;   // 'lpcm'
constexpr UInt32 kFloatPackedNonInterleaved = 1 | 8 | 32;
constexpr UInt32 kChannelLayoutMono = (100U << 16) | 1;
constexpr UInt32 kChannelLayoutStereo = (101U << 16) | 2;
constexpr UInt32 kChannelLayoutDiscrete = 147U << 16;

Dictionary newDictionary()
{
    return Dictionary::adopt(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

template <typename Value>
void setValue(CFMutableDictionaryRef dictionary, CFStringRef key, const CFRef<Value>& value)
{
    CFDictionarySetValue(dictionary, key, value.get());
}

CFRef<CFNumberRef> number(CFNumberType type, const void* value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, type, value));
}

// {"width", "height"} of two single-precision numbers.
Dictionary sizeDictionary(NSSize size)
{
    const float width = static_cast<float>(size.width);
    const float height = static_cast<float>(size.height);
    Dictionary dictionary = newDictionary();
    setValue(dictionary.get(), CFSTR("width"), number(kCFNumberFloat32Type, &width));
    setValue(dictionary.get(), CFSTR("height"), number(kCFNumberFloat32Type, &height));
    return dictionary;
}

CFRef<CFDataRef> bytes(const void* data, size_t count)
{
    return CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, static_cast<const UInt8*>(data), static_cast<CFIndex>(count)));
}

template <typename Word>
void put(unsigned char*& at, Word word)
{
    std::memcpy(at, &word, sizeof word);
    at += sizeof word;
}

// The captured sound as the encoder receives it: 32-bit float, one plane a channel.
Dictionary audioDictionary(SInt32 sampleRate, SInt32 channels)
{
    unsigned char description[40];
    unsigned char* at = description;
    const auto count = static_cast<UInt32>(channels);
    put(at, static_cast<double>(sampleRate));
    for (const UInt32 word : {kLinearPCMFormat, kFloatPackedNonInterleaved, 4U, 1U, 4U, count, 32U, 0U})
        put(at, word);
    unsigned char layout[12];
    at = layout;
    put(at, count == 1 ? kChannelLayoutMono : count == 2 ? kChannelLayoutStereo : kChannelLayoutDiscrete | count);
    put(at, 0U);   // no channel bitmap
    put(at, 0U);   // no channel descriptions
    Dictionary dictionary = newDictionary();
    setValue(dictionary.get(), CFSTR("QTFormatDescriptionAudioChannelLayoutAttribute"), bytes(layout, sizeof layout));
    setValue(dictionary.get(), CFSTR("QTFormatDescriptionAudioStreamBasicDescriptionAttribute"),
             bytes(description, sizeof description));
    return dictionary;
}

CFRef<CFStringRef> dateText(double absoluteTime)
{
    const std::u16string text = CFDateFormatLocal(absoluteTime, NSString_capture_WX::q_CAPT_date_format()->characters());
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.data()),
                                                                  static_cast<CFIndex>(text.size())));
}

// The information file is written again while recording: a failure is told in a notice that does
// not stop the recording.
bool writePropertyList(CFDictionaryRef dictionary, const std::string& path)
{
    const auto data = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, dictionary, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    return Write_File_Noticing_Failure(data.get(), path);
}

}  // namespace

bool Recorder_WX::save_capture_info()
{
    const bool wantsVideo = selectedVideo_ && session_;
    const bool wantsAudio = selectedVideoDeviceProvidesAudio() ? session_ != nullptr : selectedAudio_ && session_;
    if ((wantsVideo && videoWidth_ <= 0) || (wantsAudio && audioSampleRate_ <= 0)) {
        save_capture_info_file_ = true;   // written when the device's first samples have told their formats
        return true;
    }
    save_capture_info_file_ = false;
    if (!wantsVideo && !wantsAudio)
        return false;
    Dictionary information = newDictionary();
    if (wantsVideo) {
        Dictionary video = newDictionary();
        for (CFStringRef key : {CFSTR("QTFormatDescriptionVideoCleanApertureDisplaySizeAttribute"),
                                CFSTR("QTFormatDescriptionVideoEncodedPixelsSizeAttribute"),
                                CFSTR("QTFormatDescriptionVideoProductionApertureDisplaySizeAttribute")})
            setValue(video.get(), key, sizeDictionary(movie_dimensions()));
        setValue(information.get(), CFSTR("video"), video);
        Dictionary window = newDictionary();
        setValue(window.get(), CFSTR("captureFrameSize"), sizeDictionary(previewBounds().size));
        setValue(window.get(), CFSTR("proportions"), number(kCFNumberSInt32Type, &view_proportions_));
        setValue(information.get(), CFSTR("window"), window);
    }
    if (wantsAudio)
        setValue(information.get(), CFSTR("audio"), audioDictionary(audioSampleRate_, audioChannels_));
    const double start = CFAbsoluteTimeGetCurrent();
    {
        std::lock_guard guard(recorderLock_);
        start_recording_time_ = start;
    }
    setValue(information.get(), CFSTR("time"), dateText(start));
    setValue(information.get(), CFSTR("live_movie_start_time"), number(kCFNumberDoubleType, &live_movie_start_time_));
    return writePropertyList(information.get(), information_file_path());
}

bool Recorder_WX::update_start_time_info()
{
    if (saveURL_.empty() || !recording()) {
        std::fprintf(stderr, "update_start_time_info: Not recording\n");
        return false;
    }
    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(information_file_path(), kPropertyListMaxBytes));
    if (!data)
        return false;
    const auto read = CFRef<CFPropertyListRef>::adopt(
        CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListMutableContainers, nullptr, nullptr));
    std::optional<double> start;
    {
        std::lock_guard guard(recorderLock_);
        start = start_recording_time_;
    }
    if (!read || CFGetTypeID(read.get()) != CFDictionaryGetTypeID() || !start)
        return false;
    Dictionary information = Dictionary::adopt(CFDictionaryCreateMutableCopy(nullptr, 0, static_cast<CFDictionaryRef>(read.get())));
    setValue(information.get(), CFSTR("time"), dateText(*start));
    return writePropertyList(information.get(), information_file_path());
}

bool Recorder_WX::update_capture_frame_size(NSSize size)
{
    if (saveURL_.empty() || !recording())
        return false;
    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(information_file_path(), kPropertyListMaxBytes));
    const auto read = data ? CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(
                                 nullptr, data.get(), kCFPropertyListMutableContainers, nullptr, nullptr))
                           : CFRef<CFPropertyListRef>();
    if (!read || CFGetTypeID(read.get()) != CFDictionaryGetTypeID())
        return false;
    const auto window = static_cast<CFMutableDictionaryRef>(
        const_cast<void*>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(read.get()), CFSTR("window"))));
    if (!window || CFGetTypeID(window) != CFDictionaryGetTypeID())
        return false;
    setValue(window, CFSTR("captureFrameSize"), sizeDictionary(size));
    return writePropertyList(static_cast<CFDictionaryRef>(read.get()), information_file_path());
}

void Recorder_WX::bounds_changed()
{
    const NSSize size = previewBounds().size;
    if (size.width == prev_frame_.width && size.height == prev_frame_.height)
        return;
    update_capture_frame_size(size);
    prev_frame_ = size;
}

std::string Recorder_WX::information_file_path() const
{
    return saveURL_ + "/" + CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_information_file_path_name());
}
