// The Video and Audio panels of the recorder inspector: pop-ups and fields that edit the selected
// export record with the compression choices, each edit stored at once. The shipped presets are
// shown but not edited: the analyst edits copies.
#include "capture/recorder_panel.h"

#include "capture/capture_window_views.h"
#include "capture/export_audio.h"
#include "capture/export_settings.h"
#include "capture/recorder_manager.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr CGFloat kCompressionPanelWidth = 300;
constexpr CGFloat kCompressionRow = 26;

CFRef<CFStringRef> choiceString(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

NSPopUpButton* addChoiceRow(NSView* panel, CGFloat y, CFStringRef title, CFStringRef action, NSResponder* target)
{
    addCaptureLabel(panel, NSMakeRect(8, y, 90, 20))->setStringValue(KQTranslate(title, CFSTR("")));
    return addCapturePopUp(panel, NSMakeRect(100, y - 2, kCompressionPanelWidth - 108, 24), action, target);
}

NSTextField* addNumberField(NSView* panel, NSRect frame, CFStringRef action, NSResponder* target)
{
    NSTextField* field = addCaptureView(panel, new NSTextField(frame));
    field->setTarget(target);
    field->setAction(action);
    return field;
}

// Lists the descriptions and selects the entry that matches; a last item "-" stands for a value
// that matches none.
template <typename Entries, typename Matches>
void fillChoices(NSPopUpButton* popUp, const Entries& entries, Matches matches)
{
    popUp->removeAllItems();
    NSInteger selected = -1;
    NSInteger index = 0;
    for (const auto& entry : entries) {
        popUp->addItemWithTitle(choiceString(entry.description).get());
        if (selected < 0 && matches(entry))
            selected = index;
        ++index;
    }
    if (selected < 0 && index > 0) {   // a value the list does not offer: shown as none of them
        popUp->addItemWithTitle(CFSTR("-"));
        selected = index;
    }
    popUp->selectItemAtIndex(selected);
    popUp->setEnabled(index > 0);
}

// The entry of the pop-up's selected item; null when none is selected.
template <typename Entry>
const Entry* chosenEntry(NSPopUpButton* popUp, const std::vector<Entry>& entries)
{
    const NSInteger index = popUp->indexOfSelectedItem();
    return index >= 0 && static_cast<size_t>(index) < entries.size() ? &entries[static_cast<size_t>(index)] : nullptr;
}

UInt32 numberInField(NSTextField* field)
{
    const long value = std::strtol(CFStringToUTF8(field->stringValue()).c_str(), nullptr, 10);
    return value > 0 ? static_cast<UInt32>(value) : 0;
}

}  // namespace

NSView* KQRecorderInspector::makeVideoPanel()
{
    auto* panel = new NSView(NSMakeRect(0, 0, kCompressionPanelWidth, 6 * kCompressionRow + 36));
    videoSummary_ = addCaptureLabel(panel, NSMakeRect(8, 6 * kCompressionRow + 8, kCompressionPanelWidth - 16, 20));
    codecPopUp_ = addChoiceRow(panel, 5 * kCompressionRow + 8, CFSTR("Codec"), CFSTR("chooseVideoCodec:"), this);
    dimensionPopUp_ = addChoiceRow(panel, 4 * kCompressionRow + 8, CFSTR("Dimensions"), CFSTR("chooseVideoDimension:"), this);
    widthField_ = addNumberField(panel, NSMakeRect(100, 3 * kCompressionRow + 8, 80, 22), CFSTR("enterVideoSize:"), this);
    heightField_ = addNumberField(panel, NSMakeRect(190, 3 * kCompressionRow + 8, 80, 22), CFSTR("enterVideoSize:"), this);
    scalingPopUp_ = addChoiceRow(panel, 2 * kCompressionRow + 8, CFSTR("Scaling"), CFSTR("chooseScalingMode:"), this);
    profilePopUp_ = addChoiceRow(panel, kCompressionRow + 8, CFSTR("Profile"), CFSTR("chooseProfileLevel:"), this);
    addCaptureLabel(panel, NSMakeRect(8, 8, 90, 20))->setStringValue(KQTranslate(CFSTR("Bit rate"), CFSTR("")));
    videoBitRateField_ = addNumberField(panel, NSMakeRect(100, 6, 120, 22), CFSTR("enterVideoBitRate:"), this);
    return panel;
}

NSView* KQRecorderInspector::makeAudioPanel()
{
    auto* panel = new NSView(NSMakeRect(0, 0, kCompressionPanelWidth, 5 * kCompressionRow + 36));
    audioSummary_ = addCaptureLabel(panel, NSMakeRect(8, 5 * kCompressionRow + 8, kCompressionPanelWidth - 16, 20));
    audioCodecPopUp_ = addChoiceRow(panel, 4 * kCompressionRow + 8, CFSTR("Codec"), CFSTR("chooseAudioCodec:"), this);
    sampleRatePopUp_ = addChoiceRow(panel, 3 * kCompressionRow + 8, CFSTR("Sample rate"), CFSTR("chooseSampleRate:"), this);
    channelsPopUp_ = addChoiceRow(panel, 2 * kCompressionRow + 8, CFSTR("Channels"), CFSTR("chooseChannels:"), this);
    audioBitRatePopUp_ = addChoiceRow(panel, kCompressionRow + 8, CFSTR("Bit rate"), CFSTR("chooseAudioBitRate:"), this);
    bitRateTypePopUp_ = addChoiceRow(panel, 8, CFSTR("Bit rate for"), CFSTR("chooseBitRateType:"), this);
    return panel;
}

void KQRecorderInspector::showCompression()
{
    showSelectedPreset();
    if (!codecPopUp_)
        return;
    const KQExportSettings* record = exportPreset();
    const KQExportSettings empty("", "", nullptr, nullptr);
    const KQExportSettings& shown = record ? *record : empty;
    fillChoices(codecPopUp_, availableVideoCodecs(), [&](const KQRecorderChoice& c) { return c.value == shown.videoCodec; });
    const KQRecorderChoice dimension = selectedVideoDimension();
    fillChoices(dimensionPopUp_, videoDimensions(), [&](const KQRecorderChoice& c) { return c == dimension; });
    widthField_->setStringValue(choiceString(std::to_string(shown.videoWidth)).get());
    heightField_->setStringValue(choiceString(std::to_string(shown.videoHeight)).get());
    const bool custom = dimension == videoDimensions().back();
    widthField_->setEnabled(record && custom);
    heightField_->setEnabled(record && custom);
    fillChoices(scalingPopUp_, scalingModes(), [&](const KQRecorderChoice& c) { return c.value == shown.videoScalingMode; });
    fillChoices(profilePopUp_, profileLevels(), [&](const KQRecorderChoice& c) { return c.value == shown.videoProfileLevel; });
    profilePopUp_->setEnabled(record && shown.isVideoH264());
    videoBitRateField_->setStringValue(choiceString(std::to_string(shown.videoAverageBitRate)).get());
    videoBitRateField_->setEnabled(record != nullptr);

    fillChoices(audioCodecPopUp_, ZBExportAudio::defaultManager().availableAudioCodecs(),
         [&](const ZBExportAudioCodec& c) { return c.formatID == shown.audioFormatID; });
    fillChoices(sampleRatePopUp_, availableSampleRates(),
         [&](const ZBExportAudioRate& r) { return r.averageRate == shown.audioSampleRate; });
    fillChoices(channelsPopUp_, availableChannels().value_or(std::vector<ZBExportAudioChannelEntry>{}),
         [&](const ZBExportAudioChannelEntry& c) { return c.channel == shown.audioNumberOfChannels; });
    const double bitRate = shown.audioEncoder().value_or(0);
    fillChoices(audioBitRatePopUp_, availableAudioEncodeBitRates().value_or(std::vector<ZBExportAudioRate>{}),
         [&](const ZBExportAudioRate& r) { return r.averageRate == bitRate; });
    const std::string key = CFStringToUTF8(shown.audioEncoderBitRateKey());
    fillChoices(bitRateTypePopUp_, bitRateTypes(), [&](const KQRecorderChoice& c) { return c.value == key; });
    if (record && record->isEditable())
        return;
    for (NSControl* control : std::initializer_list<NSControl*>{codecPopUp_, dimensionPopUp_, widthField_, heightField_, scalingPopUp_,
                                                                profilePopUp_, videoBitRateField_, audioCodecPopUp_, sampleRatePopUp_,
                                                                channelsPopUp_, audioBitRatePopUp_, bitRateTypePopUp_})
        control->setEnabled(false);
}

bool KQRecorderInspector::performCompressionAction(CFStringRef action, NSObject* sender)
{
    static const std::pair<const char*, void (KQRecorderInspector::*)(NSObject*)> actions[] = {
        {"chooseVideoCodec:", &KQRecorderInspector::chooseVideoCodec},
        {"chooseVideoDimension:", &KQRecorderInspector::chooseVideoDimension},
        {"enterVideoSize:", &KQRecorderInspector::enterVideoSize},
        {"chooseScalingMode:", &KQRecorderInspector::chooseScalingMode},
        {"chooseProfileLevel:", &KQRecorderInspector::chooseProfileLevel},
        {"enterVideoBitRate:", &KQRecorderInspector::enterVideoBitRate},
        {"chooseAudioCodec:", &KQRecorderInspector::chooseAudioCodec},
        {"chooseSampleRate:", &KQRecorderInspector::chooseSampleRate},
        {"chooseChannels:", &KQRecorderInspector::chooseChannels},
        {"chooseAudioBitRate:", &KQRecorderInspector::chooseAudioBitRate},
        {"chooseBitRateType:", &KQRecorderInspector::chooseBitRateType},
        {"toggleSingleSegment:", &KQRecorderInspector::toggleSingleSegment},
        {"chooseSegmentInterval:", &KQRecorderInspector::chooseSegmentInterval},
        {"enterMinimumSegment:", &KQRecorderInspector::enterMinimumSegment},
    };
    const std::string name = CFStringToUTF8(action);
    for (const auto& [actionName, method] : actions)
        if (name == actionName) {
            (this->*method)(sender);
            return true;
        }
    return false;
}

void KQRecorderInspector::chooseVideoCodec(NSObject*)
{
    KQExportSettings* record = exportPreset();
    const std::vector<KQRecorderChoice> codecs = availableVideoCodecs();
    const KQRecorderChoice* codec = chosenEntry(codecPopUp_, codecs);
    if (!record || !codec)
        return;
    record->videoCodec = codec->value;
    if (!record->isVideoH264())
        record->videoProfileLevel.clear();
    presetEdited();
}

void KQRecorderInspector::chooseVideoDimension(NSObject*)
{
    if (const KQRecorderChoice* dimension = chosenEntry(dimensionPopUp_, videoDimensions()))
        setSelectedVideoDimension(*dimension);
    showCompression();
}

void KQRecorderInspector::enterVideoSize(NSObject*)
{
    KQExportSettings* record = exportPreset();
    if (!record)
        return;
    record->setVideoWidthWithSource(numberInField(widthField_));
    record->setVideoHeightWithSource(numberInField(heightField_));
    presetEdited();
}

void KQRecorderInspector::chooseScalingMode(NSObject*)
{
    KQExportSettings* record = exportPreset();
    const KQRecorderChoice* mode = chosenEntry(scalingPopUp_, scalingModes());
    if (record && mode) {
        record->videoScalingMode = mode->value;
        presetEdited();
    }
}

void KQRecorderInspector::chooseProfileLevel(NSObject*)
{
    KQExportSettings* record = exportPreset();
    const KQRecorderChoice* level = chosenEntry(profilePopUp_, profileLevels());
    if (record && level) {
        record->videoProfileLevel = level->value;
        presetEdited();
    }
}

void KQRecorderInspector::enterVideoBitRate(NSObject*)
{
    KQExportSettings* record = exportPreset();
    if (!record)
        return;
    record->videoAverageBitRate =
        std::clamp(numberInField(videoBitRateField_), record->videoAverageBitRateMin(), record->videoAverageBitRateMax());
    presetEdited();
}

void KQRecorderInspector::chooseAudioCodec(NSObject*)
{
    KQExportSettings* record = exportPreset();
    const ZBExportAudioCodec* codec = chosenEntry(audioCodecPopUp_, ZBExportAudio::defaultManager().availableAudioCodecs());
    if (record && codec) {
        record->setAudioCodec(codec->formatID);
        presetEdited();
    }
}

void KQRecorderInspector::chooseSampleRate(NSObject*)
{
    KQExportSettings* record = exportPreset();
    const std::vector<ZBExportAudioRate> rates = availableSampleRates();
    const ZBExportAudioRate* rate = chosenEntry(sampleRatePopUp_, rates);
    if (record && rate) {
        record->audioSampleRate = static_cast<float>(rate->averageRate);
        presetEdited();
    }
}

void KQRecorderInspector::chooseChannels(NSObject*)
{
    KQExportSettings* record = exportPreset();
    const auto channels = availableChannels().value_or(std::vector<ZBExportAudioChannelEntry>{});
    const ZBExportAudioChannelEntry* entry = chosenEntry(channelsPopUp_, channels);
    if (record && entry) {
        record->setAudioChannelCount(entry->channel);
        presetEdited();
    }
}

void KQRecorderInspector::chooseAudioBitRate(NSObject*)
{
    KQExportSettings* record = exportPreset();
    const auto rates = availableAudioEncodeBitRates().value_or(std::vector<ZBExportAudioRate>{});
    const ZBExportAudioRate* rate = chosenEntry(audioBitRatePopUp_, rates);
    if (!record || !rate)
        return;
    record->setAudioEncoder(static_cast<UInt32>(rate->averageRate));
    presetEdited();
}

void KQRecorderInspector::chooseBitRateType(NSObject*)
{
    KQExportSettings* record = exportPreset();
    const KQRecorderChoice* type = chosenEntry(bitRateTypePopUp_, bitRateTypes());
    if (record && type) {
        record->setAudioEncoderBitRateKey(choiceString(type->value).get());
        presetEdited();
    }
}
