// Export settings of the newer recorder: one record (KQExportSettings) describes the compression
// of one recording output, as a video and an audio settings dictionary; the manager
// (KQExportManager) keeps the list the analyst chooses from: the read-only presets of the
// defaults list that comes with the program ("ID" set), then the analyst's own records. Presets
// follow the capture device's frame size. The list is stored in the user default
// "KQExportSettings", written at start, after every re-derivation, every 30 s and at termination.
//
// The dictionary keys and values are the platform's public constants, named here once.
// Main thread.
#pragma once

#include "platform/cf/cf.h"

#include <optional>
#include <string>
#include <vector>

// Settings dictionary keys and platform constants.
extern const CFStringRef KQExportNameKey;                    // "Name"
extern const CFStringRef KQExportIDKey;                      // "ID"
extern const CFStringRef KQExportVideoSettingsKey;           // "Video"
extern const CFStringRef KQExportAudioSettingsKey;           // "Audio"
extern const CFStringRef KQExportSettingsPasteboardType;     // "KQExportSettingsPasteboardType"
extern const CFStringRef KQRecorderSettingsKey;              // "KQExportSettings"
extern const CFStringRef KQExportIPhoneID, KQExportIPodID, KQExportAppleTVID, KQExportIPadID, KQExportHighQualityID,
    KQExportUncompressedID;

extern const CFStringRef AVVideoCodecKey, AVVideoCodecH264, AVVideoWidthKey, AVVideoHeightKey, AVVideoScalingModeKey,
    AVVideoScalingModeResizeAspectFill, AVVideoCompressionPropertiesKey, AVVideoAverageBitRateKey,
    AVVideoMaxKeyFrameIntervalKey, AVVideoProfileLevelKey;
extern const CFStringRef AVVideoProfileLevelH264Baseline30, AVVideoProfileLevelH264Main30, AVVideoProfileLevelH264Baseline31,
    AVVideoProfileLevelH264Main31, AVVideoProfileLevelH264Main32, AVVideoProfileLevelH264Baseline41,
    AVVideoProfileLevelH264Main41;
extern const CFStringRef AVFormatIDKey, AVSampleRateKey, AVNumberOfChannelsKey, AVEncoderBitRatePerChannelKey,
    AVEncoderBitRateKey, AVLinearPCMBitDepthKey, AVLinearPCMIsBigEndianKey, AVLinearPCMIsFloatKey, AVChannelLayoutKey;

enum : SInt32 {
    kAudioFormatLinearPCM = 0x6C70636D,   // 'lpcm'
    kAudioFormatMPEG4AAC = 0x61616320,    // 'aac '
};

// No limit: the largest unsigned 32-bit value.
constexpr UInt32 KQExportNoLimit = 0xFFFFFFFFu;

struct KQVideoSize {
    double width = 0;
    double height = 0;
    bool operator==(const KQVideoSize&) const = default;
};

class KQExportSettings;

// Answers the capture device's frame size.
class KQExportSettingsDeviceDelegate {
public:
    virtual ~KQExportSettingsDeviceDelegate() = default;
    virtual KQVideoSize exportSettingsVideoSize(const KQExportSettings& settings) const = 0;
};

class KQExportSettings {
public:
    // A preset record: the rule of the identifier applied for the device size.
    KQExportSettings(std::string name, std::string identifier, KQVideoSize videoSize);
    // A record read from its two dictionaries (no preset rule runs).
    KQExportSettings(std::string name, std::string identifier, CFDictionaryRef video, CFDictionaryRef audio);
    // From a settings dictionary; null unless it has a "Name" and a "Video" and an "Audio" dictionary.
    static std::unique_ptr<KQExportSettings> withUserSettings(CFDictionaryRef settings);
    // A copy is the analyst's own: no identifier, same dictionaries and delegate.
    std::unique_ptr<KQExportSettings> copy() const;

    void updateWithVideoCompressionSettings(CFDictionaryRef video);
    void updateWithAudioCompressionSettings(CFDictionaryRef audio);
    void updateWithIdentifier_withVideoSourceSize(const std::string& identifier, KQVideoSize size);
    void updateExportSettingsWithVideoSize(KQVideoSize size);
    void updateVideoMaxWidth_maxHeight_maxBitRate_videoSize(UInt32 width, UInt32 height, UInt32 bitRate, KQVideoSize size);
    void updateAudioEncoderBitRate_sampleRate_maxChannels(UInt32 bitRate, float sampleRate, UInt32 channels);

    bool videoCompressionPropertiesKeyRequired() const;
    // New dictionaries, owned by the caller.
    CFDictionaryRef videoCompressionProperties() const;          // storage form
    CFDictionaryRef videoCompressionPropertiesCapture() const;   // what the recorder gets
    CFDictionaryRef audioCompressionProperties() const;
    CFDictionaryRef userSettings() const;

    // Derived properties of the editing controls.
    KQVideoSize videoSourceSize() const;
    bool isUsingVideoSizeFromDevice() const { return videoWidth == 0 && videoHeight == 0; }
    bool isVideoUncompressed() const { return videoCodec.empty(); }
    bool isVideoH264() const;
    bool isAudioLinearPCM() const { return audioFormatID == kAudioFormatLinearPCM; }
    bool isEditable() const { return identifier.empty(); }
    UInt32 videoWidthMax() const;
    UInt32 videoHeightMax() const;
    void setVideoWidthMax(UInt32 value);
    void setVideoHeightMax(UInt32 value);
    UInt32 videoAverageBitRateMax() const;
    UInt32 videoAverageBitRateMin() const;
    UInt32 videoWidthWithSource() const;
    UInt32 videoHeightWithSource() const;
    // The width is lowered to its limit; a size set while the other is 0 takes the device's other.
    void setVideoWidthWithSource(UInt32 width);
    void setVideoHeightWithSource(UInt32 height);
    // The encoder bit-rate key in use: per channel or total.
    CFStringRef audioEncoderBitRateKey() const;
    void setAudioEncoderBitRateKey(CFStringRef key);
    // Choosing linear PCM without a bit depth gives 16-bit little-endian integers.
    void setAudioCodec(SInt32 format);
    // The encoder bit rate that audioEncoderBitRateKey names; none while both rates are 0.
    std::optional<UInt32> audioEncoder() const;
    void setAudioEncoder(UInt32 bitRate);
    // A new channel count drops the channel layout, which was made for the old count.
    void setAudioChannelCount(UInt32 channels);

    std::string name;
    std::string identifier;
    std::string videoCodec;
    UInt32 videoWidth = 0;
    UInt32 videoHeight = 0;
    std::string videoScalingMode;
    UInt32 videoAverageBitRate = 0;
    UInt32 videoMaxKeyFrameInterval = 0;
    std::string videoProfileLevel;
    SInt32 audioFormatID = 0;
    float audioSampleRate = 0;
    UInt32 audioNumberOfChannels = 0;
    UInt32 audioEncoderBitRatePerChannel = 0;
    UInt32 audioEncoderBitRate = 0;
    UInt32 audioLinearPCMBitDepth = 0;
    bool audioLinearPCMIsBigEndian = false;
    bool audioLinearPCMIsFloat = false;
    std::vector<UInt8> audioChannelLayout;
    const KQExportSettingsDeviceDelegate* delegate = nullptr;

private:
    UInt32 storedWidthMax_ = 0;
    UInt32 storedHeightMax_ = 0;
    UInt32 storedBitRateMax_ = 0;
    UInt32 storedBitRateMin_ = 0;
};

class NSTimer;

class KQExportManager final : public KQExportSettingsDeviceDelegate {
public:
    static KQExportManager& defaultManager();
    // Reads the stored list, merges it with the defaults list (the resource
    // "recorderExportSettings"), writes the merged list at once and starts the 30 s saves.
    explicit KQExportManager(CFArrayRef defaults = nullptr);
    ~KQExportManager() override;

    const std::vector<std::unique_ptr<KQExportSettings>>& values() const { return values_; }
    KQExportSettings* exportForIndex(size_t index) const;
    // Puts the record at the index (the end when past it), making the manager its delegate.
    void insertExport(std::unique_ptr<KQExportSettings> record, size_t index);
    // Takes the record out of the list; null when the index is past the end.
    std::unique_ptr<KQExportSettings> removeExportAtIndex(size_t index);
    // The device size the presets follow; re-derives every preset and saves.
    void updateWithDeviceVideoSize(KQVideoSize size);
    KQVideoSize videoSize() const { return videoSize_; }
    KQVideoSize exportSettingsVideoSize(const KQExportSettings&) const override { return videoSize_; }

    // Every record's settings dictionary in list order (owned by the caller); the writer stores it.
    CFArrayRef userSettings() const;
    void setUserSettings(CFArrayRef settings) const;
    void save() const { setUserSettings(CFRef<CFArrayRef>::adopt(userSettings()).get()); }
    std::string uniqueName(const std::string& name) const;
    size_t indexOfUserSettings_preferedIndex(CFDictionaryRef settings, size_t preferred) const;

    // The array of the property-list resource, or null; owned by the caller.
    static CFArrayRef loadUserSettingsFromResourceName(CFStringRef name);
    // The defaults' entries with an "ID", then the stored entries without one; owned by the caller.
    static CFArrayRef mergeUserSettings_withDefaultUserSettings(CFArrayRef stored, CFArrayRef defaults);

    static constexpr double KQExportManagerSaveUserSettingsInterval = 30.0;

private:
    std::vector<std::unique_ptr<KQExportSettings>> values_;
    KQVideoSize videoSize_;
    NSTimer* updateKeyTimer_ = nullptr;   // retained
    UInt64 terminateToken_ = 0;
};
