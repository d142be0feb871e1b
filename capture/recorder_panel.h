// The recorder inspector: the capture window's mode of the shared inspector panel, with three
// tabs. General: the camera and the sound input of the recorder manager (not changeable while a
// recording runs). Compression: the export presets, and the picture and sound settings of the one
// selected. Log: the capture window's log, one row per entry (kind, recording time, text), which
// copies its selected row as "time<TAB>text". Only the log tab lets the panel grow in height.
// The General tab also sets the movie segments, the Compression tab edits the list of export
// presets (add, duplicate, remove, copy, cut, paste, export to and import from a file, with undo)
// and the second export, and offers the choices of the selected preset's picture and sound.
// One inspector for the program. Main thread.
#pragma once

#include "capture/recorder_log.h"
#include "ui/controls/collapsable_views.h"
#include "objects/info_panel_window.h"
#include "objects/tab_view.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/services/notification_center.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class KQExportManager;
class KQPreferenceObserver;
class KQExportSettings;
class NSButton;
class NSPopUpButton;
class NSTextField;
class NSUndoManager;
struct ZBExportAudioCodec;
struct ZBExportAudioRate;
struct ZBExportAudioChannelEntry;
struct ZBExportAudioChannelLayoutEntry;

// A picture proportion: width to height, 0 x 0 for the device's own.
struct KQRecorderProportion {
    std::string description;
    UInt32 width = 0;
    UInt32 height = 0;
};

// Posted when the selected camera's picture proportion was chosen.
extern const CFStringRef kRecorderVideoProportionDidChangeNotification;   // "KQRecorderVideoProportionDidChange"

// One entry of a choice list: the text shown and the value it stands for.
struct KQRecorderChoice {
    std::string description;
    std::string value;   // the codec, scaling mode, profile or bit-rate key; empty for none
    UInt32 width = 0;    // dimensions only; 0 for the camera's or custom dimensions
    UInt32 height = 0;
    bool operator==(const KQRecorderChoice&) const = default;
};

// Posted by the inspector when the record used for recording, the second export or a record's
// name may have changed.
extern const CFStringRef kRecorderPresetNamesDidChangeNotification;   // "KQRecorderPresetNamesDidChange"

// "01:02:05.50" for 3725.5 s: hours, minutes, seconds and hundredths (truncated).
std::string recorderLogTimeText(double seconds);
// The kind of entry a log row shows: "OK" for types 1 to 4, "Warning" for 5, "Error" for 6,
// nothing for any other (translated).
std::string recorderLogTypeText(UInt32 type);

class KQRecorderInspector;

// The presets table: copy, cut, paste, delete and the up and down arrows go to the inspector.
class KQPresetsTableView final : public NSTableView {
public:
    using NSTableView::NSTableView;
    void setResponderDelegate(KQRecorderInspector* inspector) { inspector_ = inspector; }
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

private:
    KQRecorderInspector* inspector_ = nullptr;
};

// The log table: Copy puts the selected row's time and text on the pasteboard.
class KQLogTableView final : public NSTableView {
public:
    using NSTableView::NSTableView;
    // Needs at least three columns; false when nothing was copied.
    bool copy();
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
};

class KQRecorderInspector final : public KQInspectorMode,
                                  private KQTabViewDelegate,
                                  private KQCollapsableListViewDelegate,
                                  private NSTableViewDataSource,
                                  private KQRecorderLogDelegate {
public:
    // The second export's index when none is chosen.
    static constexpr size_t KQRecorderSettingsSecondIndexNone = 1000000;
    static constexpr size_t kNoSelection = static_cast<size_t>(-1);
    enum Tag : UInt32 { kGeneralTag = 'gene', kCompressionTag = 'comp', kLogTag = 'log ' };

    static KQRecorderInspector* defaultManager();
    // Takes the export list from exports, keeping the second export pointing at its record when
    // the list is merged anew as it is made.
    KQRecorderInspector(ZBRecorderManager& recorder, const std::function<KQExportManager&()>& exports);
    ~KQRecorderInspector() override;

    NSString* inspectorTitle() const override;
    bool isResizable() const override;
    NSSize minSize() const override;
    NSSize maxSize() const override;
    void loadView() override;

    // The log the log tab shows (null: none), as the capture window opens and closes.
    void addLogSource(KQRecorderLog* log);
    void reloadLog();
    // Selects the log tab and shows its last entry.
    void selectLogTab();
    // The device pop-ups follow the manager's devices.
    void updateDevices();

    bool inputsEditable() const { return inputsEditable_; }
    // The General tab's buttons: the camera steps to the next (or previous) of its feeds whose
    // picture is not black, each tried for 0.5 s; the controls stay locked meanwhile and a press
    // during a stepping does nothing.
    void nextValidFormat(NSObject* sender);
    void previousValidFormat(NSObject* sender);
    // Waits `seconds`, then asks the recorder manager about its next video frame; a frame that
    // does not come within 2 s counts as black.
    bool isVideoOutputBlackWithDelay(double seconds);
    KQTabView* tabView() const { return tabView_.get(); }
    KQLogTableView* logTable() const { return logTable_; }
    NSTableView* presetsTable() const { return presetsTable_; }
    NSPopUpButton* videoDevicePopUp() const { return videoPopUp_; }
    NSPopUpButton* audioDevicePopUp() const { return audioPopUp_; }
    NSTextField* videoSummary() const { return videoSummary_; }
    NSTextField* audioSummary() const { return audioSummary_; }
    NSPopUpButton* secondExportPopUp() const { return secondExportPopUp_; }
    NSButton* singleSegmentButton() const { return singleSegmentButton_; }
    NSPopUpButton* segmentIntervalPopUp() const { return segmentPopUp_; }
    NSTextField* minimumSegmentField() const { return minimumSegmentField_; }
    NSPopUpButton* videoDimensionPopUp() const { return dimensionPopUp_; }
    NSPopUpButton* sampleRatePopUp() const { return sampleRatePopUp_; }

    // Movie segments: the longest part ("max_update_time", 0 for one single movie) and the
    // shortest ("min_update_time") of the Capture preferences, in seconds.
    bool singleMovieSegment() const;
    // Back to segments takes the interval chosen last, else 10 s.
    void setSingleMovieSegment(bool single);
    // 0 to 9 for 10, 30, 45, 60, 90, 120, 180, 240, 300, 600 s; a time between two shows the larger.
    UInt32 movieSegmentIndex() const;
    // Stores the interval as the one chosen last and as the longest part; an index above 9 is
    // reported and gives 10 s.
    void setMovieSegmentIndex(UInt32 index);
    UInt32 movieMinimumSegment() const;
    void setMovieMinimumSegment(UInt32 seconds);
    // False only while recording in parts.
    bool singleMovieSegmentEnabled() const;
    std::string movieSegmentIntervalDescription() const;
    std::string movieMinimumIntervalDescription() const;

    // The picture proportion of the selected camera, remembered with its device settings.
    static const std::vector<KQRecorderProportion>& videoProportions();
    KQRecorderProportion selectedVideoProportion() const;
    // Nothing without a camera.
    void setSelectedVideoProportion(UInt32 width, UInt32 height);
    NSPopUpButton* proportionPopUp() const { return proportionPopUp_; }

    // The camera's format and frame rate: set on the recorder manager and remembered by their
    // names in the camera's settings record, which gives them back whenever the camera is chosen
    // or the recorder is set up again (a name that matches nothing changes nothing).
    void setVideoDeviceFormat(const platform::media::CaptureDeviceFormat& format);
    void setFrameRateRange(platform::media::CaptureFrameRate rate);
    void updateFormatForCurrentDevice();
    // The camera's interlacing (the recorder manager's field mode): set there, written into the
    // camera's record once it has one, the remembered format and rate applied again; the same mode
    // again does nothing. Every recording of the camera's settings writes it too.
    SInt32 interlace() const;
    void setInterlace(SInt32 fieldMode);
    // The sound input's format, set on the recorder manager and remembered by its name in the
    // input's own record.
    void setAudioDeviceFormat(const platform::media::CaptureDeviceFormat& format);
    // Gives the selected camera its remembered format, rate and interlacing, and the selected
    // sound input its remembered format.
    void updatePreferredSettingsForAllDevices();
    NSPopUpButton* interlacePopUp() const { return interlacePopUp_; }
    NSPopUpButton* audioFormatPopUp() const { return audioFormatPopUp_; }
    // The chosen camera and sound input are remembered ("KQRecorderVideoDeviceUniqueID",
    // "KQRecorderAudioDeviceUniqueID", empty without a sound input); the capture window sets up the
    // recorder with the remembered devices when they are present. A camera chosen without sound of
    // its own takes the remembered sound input again (none, remembered as such, when it is gone);
    // a camera with its own sound leaves the remembered sound input alone.
    void setSelectedVideoDevice(const ZBRecorderManager::Device* device);
    void setSelectedAudioDevice(const ZBRecorderManager::Device* device);
    const ZBRecorderManager::Device* rememberedVideoDevice() const;
    const ZBRecorderManager::Device* rememberedAudioDevice() const;
    // The sound inputs to choose from: none while the camera brings its own sound.
    std::vector<ZBRecorderManager::Device> audioDevices() const;

    // Presets. The selected record is the one at the stored index "KQExportSettingsIndex".
    size_t selectionIndex() const;
    void setSelectionIndex(size_t index);
    KQExportSettings* exportPreset() const;
    // The record used for recording; repairs a stored index past the end to the last record.
    std::optional<std::string> exportPresetName() const;
    std::optional<std::string> secondExportPresetName() const;
    // Hands the recorded record's compression to the recorder manager.
    void updatePreset();
    void addPreset(NSObject* sender);
    void duplicatePreset(NSObject* sender);
    void removePreset(NSObject* sender);
    // The second-export pop-up's item: 0 none, k + 1 record k.
    void secondExport(NSObject* sender);
    // Writes the selected record's settings to a file chosen in a save panel; tells a failure.
    void exportPreset(NSObject* sender);
    // Reads a record from a file chosen in an open panel and appends it; tells a failure.
    void importPreset(NSObject* sender);
    // The same without panels; false (after telling) when the file cannot be written or read.
    bool exportSelectedPresetToPath(const std::string& path);
    bool importPresetFromPath(const std::string& path);
    // The record gets a unique name and no identifier, goes in at the index (kNoSelection: the
    // end) and is selected; undo removes it.
    void addPreset_atIndex(std::unique_ptr<KQExportSettings> record, size_t index);
    // Undo puts the record back at its index.
    void removePresetAtIndex(size_t index);
    bool tableViewCopyPreset();
    bool tableViewCutPreset();
    bool tableViewPastePreset();
    void tableViewDeletePreset() { removePreset(nullptr); }
    void tableViewUpPreset();
    void tableViewDownPreset();
    NSUndoManager* undoManager() const { return undoManager_.get(); }

    // Compression choices for the selected record.
    static std::vector<KQRecorderChoice> availableVideoCodecs();
    static const std::vector<KQRecorderChoice>& videoDimensions();
    static const std::vector<KQRecorderChoice>& scalingModes();
    static const std::vector<KQRecorderChoice>& profileLevels();
    static const std::vector<KQRecorderChoice>& bitRateTypes();
    KQRecorderChoice selectedVideoDimension() const;
    void setSelectedVideoDimension(const KQRecorderChoice& entry);
    const ZBExportAudioCodec* audioFormatInformation() const;
    double deviceAudioSampleRate() const;
    std::vector<ZBExportAudioRate> availableSampleRates() const;
    std::optional<std::vector<ZBExportAudioRate>> availableAudioEncodeBitRates() const;
    std::optional<std::vector<ZBExportAudioChannelEntry>> availableChannels() const;
    std::optional<std::vector<ZBExportAudioChannelLayoutEntry>> availableAudioChannelLayouts() const;
    // Tells a table's row values, as its cells show them.
    CFTypeRef tableView_objectValueForTableColumn_row(NSTableView* table, NSTableColumn* column, NSInteger row) override;

private:
    friend class KQPresetsTableView;
    void setInputsEditable(bool editable);
    NSView* makeSegmentsPanel();
    NSView* makeVideoPanel();
    NSView* makeAudioPanel();
    void showSegments();
    void showProportion();
    void chooseVideoProportion(NSObject* sender);
    void updateCurrentAudioDeviceSettings();
    void updateInterlaceDeviceSettings(SInt32 fieldMode);
    void updateAudioFormatForCurrentDevice();
    // The interlacing and sound-format pop-ups follow the manager.
    void showFieldsAndSoundFormat();
    void chooseInterlace(NSObject* sender);
    void chooseAudioFormat(NSObject* sender);
    void showCompression();
    void chooseSegmentInterval(NSObject* sender);
    void toggleSingleSegment(NSObject* sender);
    void enterMinimumSegment(NSObject* sender);
    void chooseVideoCodec(NSObject* sender);
    void chooseVideoDimension(NSObject* sender);
    void enterVideoSize(NSObject* sender);
    void chooseScalingMode(NSObject* sender);
    void chooseProfileLevel(NSObject* sender);
    void enterVideoBitRate(NSObject* sender);
    void chooseAudioCodec(NSObject* sender);
    void chooseSampleRate(NSObject* sender);
    void chooseChannels(NSObject* sender);
    void chooseAudioBitRate(NSObject* sender);
    void chooseBitRateType(NSObject* sender);
    // After the list or a record changed: the table, the second-export pop-up and the panels.
    void presetsChanged();
    // A record's edit reaches the stored list and, unless recording, the recorder.
    void presetEdited();
    void showSecondExport();
    void presentError(CFStringRef description, CFStringRef suggestion);
    bool performPresetAction(CFStringRef action, NSObject* sender);
    bool performCompressionAction(CFStringRef action, NSObject* sender);
    void chooseVideoDevice(NSObject* sender);
    void chooseAudioDevice(NSObject* sender);
    void stepVideoFeed(bool forward);
    // Records the selected camera's format and frame-rate names, and the proportion when given.
    void updateCurrentVideoDeviceSettingsWithProportion(std::optional<std::pair<UInt32, UInt32>> proportion);
    void showSelectedPreset();
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    KQTab* makeTab(CFStringRef icon, CFStringRef title, CFStringRef autosaveName, UInt32 tag,
                   const std::vector<std::pair<CFStringRef, NSView*>>& sections, bool resizable);
    NSView* makeSettingsPanel();
    NSView* makePresetsPanel();
    NSView* makeLogPanel();
    // The window's content takes the height; its top edge stays.
    void animateWindowToContentHeight(CGFloat height);

    NSInteger numberOfRowsInTableView(NSTableView* table) override;
    void recorderLog_addedItem(KQRecorderLog*, const KQRecorderLogEntry&) override { reloadLog(); }
    void recorderLogDidReorganize(KQRecorderLog*) override { reloadLog(); }
    void tabView_willChangeToTab_fromTab(KQTabView*, KQTab*, KQTab*) override;
    void tabView_didChangeToTab_fromTab(KQTabView*, KQTab* newTab, KQTab*) override;
    void collapsableListView_willAnimateFromHeight_toHeight_animations(KQCollapsableListView*, CGFloat from, CGFloat to,
                                                                      KQViewAnimations&) override;

    ZBRecorderManager& recorder_;
    KQExportManager& exports_;
    KQRecorderLog* log_ = nullptr;
    bool inputsEditable_ = true;
    std::array<NSButton*, 2> feedButtons_{};   // previous and next format with a picture
    CFRef<KQTabView*> tabView_;
    KQLogTableView* logTable_ = nullptr;
    KQPresetsTableView* presetsTable_ = nullptr;
    NSPopUpButton* videoPopUp_ = nullptr;
    NSPopUpButton* audioPopUp_ = nullptr;
    NSTextField* videoSummary_ = nullptr;
    NSTextField* audioSummary_ = nullptr;
    NSPopUpButton* secondExportPopUp_ = nullptr;
    NSPopUpButton* proportionPopUp_ = nullptr;
    NSPopUpButton* interlacePopUp_ = nullptr;
    NSPopUpButton* audioFormatPopUp_ = nullptr;
    NSButton* singleSegmentButton_ = nullptr;
    NSPopUpButton* segmentPopUp_ = nullptr;
    NSTextField* minimumSegmentField_ = nullptr;
    NSTextField* segmentDescription_ = nullptr;
    NSTextField* minimumDescription_ = nullptr;
    NSPopUpButton* codecPopUp_ = nullptr;
    NSPopUpButton* dimensionPopUp_ = nullptr;
    NSTextField* widthField_ = nullptr;
    NSTextField* heightField_ = nullptr;
    NSPopUpButton* scalingPopUp_ = nullptr;
    NSPopUpButton* profilePopUp_ = nullptr;
    NSTextField* videoBitRateField_ = nullptr;
    NSPopUpButton* audioCodecPopUp_ = nullptr;
    NSPopUpButton* sampleRatePopUp_ = nullptr;
    NSPopUpButton* channelsPopUp_ = nullptr;
    NSPopUpButton* audioBitRatePopUp_ = nullptr;
    NSPopUpButton* bitRateTypePopUp_ = nullptr;
    CFRef<NSUndoManager*> undoManager_;
    std::unique_ptr<KQPreferenceObserver> segmentsObserver_;   // refreshes the segments panel
    CFRef<CFTypeRef> cellValue_;   // the last value handed to a table
    std::vector<NSNotificationCenter::Token> observers_;
};
