#include "capture/recorder_panel.h"

#include "capture/capture_window_views.h"
#include "capture/export_settings.h"
#include "capture/recorder_feeds.h"
#include "capture/recorder_defaults.h"
#include "capture/recorder_window_controller.h"
#include "platform/cf/clock.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <cstdio>

namespace {

const CFStringRef kRecorderSettingsSecondIndexKey = CFSTR("KQExport2SettingsIndex");
constexpr CGFloat kWidth = 300;
constexpr CGFloat kMinimumHeight = 200;
constexpr CGFloat kRowHeight = 24;
constexpr double kFeedTrialSeconds = 0.5;    // a feed runs this long before its picture is judged
constexpr double kFeedAnswerSeconds = 2.0;   // no frame by then counts as black
constexpr double kFeedWaitStep = 0.01;
constexpr CGFloat kLogHeight = 240;

CFRef<CFStringRef> panelString(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

CFStringRef localizedTitle(CFStringRef english)
{
    return KQTranslate(english, CFSTR(""));
}

std::string localizedText(CFStringRef english)
{
    return CFStringToUTF8(localizedTitle(english));
}

// The stored second index, written as "none" when absent.
size_t storedSecondIndex()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const CFTypeRef stored = defaults->objectForKey(kRecorderSettingsSecondIndexKey);
    SInt64 index = -1;
    if (stored && CFGetTypeID(stored) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(stored), kCFNumberSInt64Type, &index);
    if (index >= 0)
        return static_cast<size_t>(index);
    const SInt64 none = KQRecorderInspector::KQRecorderSettingsSecondIndexNone;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &none));
    defaults->setObject_forKey(number.get(), kRecorderSettingsSecondIndexKey);
    return KQRecorderInspector::KQRecorderSettingsSecondIndexNone;
}

void storeSecondIndex(size_t index)
{
    const SInt64 value = static_cast<SInt64>(index);
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), kRecorderSettingsSecondIndexKey);
}

// The stored record at the index, before the export list merges anew; null when there is none.
CFRef<CFDictionaryRef> storedRecord(size_t index)
{
    const CFArrayRef stored = NSUserDefaults::standardUserDefaults()->arrayForKey(KQRecorderSettingsKey);
    if (!stored || index >= static_cast<size_t>(CFArrayGetCount(stored)))
        return {};
    const CFTypeRef record = CFArrayGetValueAtIndex(stored, static_cast<CFIndex>(index));
    return record && CFGetTypeID(record) == CFDictionaryGetTypeID() ? CFRef<CFDictionaryRef>::retain(static_cast<CFDictionaryRef>(record))
                                                                    : CFRef<CFDictionaryRef>();
}

NSTextField* addLabel(NSView* panel, NSRect frame, CFStringRef title)
{
    NSTextField* label = addCaptureLabel(panel, frame);
    if (title)
        label->setStringValue(localizedTitle(title));
    return label;
}

void addColumn(NSTableView* table, CFStringRef identifier, CFStringRef title, CGFloat width)
{
    auto* column = new NSTableColumn(identifier);
    column->setWidth(width);
    if (title)
        column->headerCell()->setStringValue(localizedTitle(title));
    table->addTableColumn(column);
    column->release();
}

// A table in a scroll view that fills the panel.
template <typename Table>
Table* addTable(NSView* panel, NSRect frame)
{
    auto* scroll = addCaptureView(panel, new NSScrollView(frame));
    scroll->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    scroll->setHasVerticalScroller(true);
    auto* table = new Table(NSMakeRect(0, 0, frame.size.width, frame.size.height));
    scroll->setDocumentView(table);
    table->release();   // the scroll view holds it
    return table;
}

void listDevices(NSPopUpButton* popUp, const std::vector<ZBRecorderManager::Device>& devices, const ZBRecorderManager::Device* chosen)
{
    popUp->removeAllItems();
    for (size_t index = 0; index < devices.size(); ++index) {
        popUp->addItemWithTitle(panelString(devices[index].name).get());
        if (chosen && chosen->source.device == devices[index].source.device && chosen->source.format == devices[index].source.format)
            popUp->selectItemAtIndex(static_cast<NSInteger>(index));
    }
}

std::string videoText(const KQExportSettings& preset)
{
    if (preset.isVideoUncompressed())
        return localizedText(CFSTR("Uncompressed"));
    char line[160];
    const std::string size = preset.isUsingVideoSizeFromDevice()
                                 ? localizedText(CFSTR("device size"))
                                 : std::to_string(preset.videoWidth) + " x " + std::to_string(preset.videoHeight);
    std::snprintf(line, sizeof line, "%s, %s, %.1f Mbit/s", preset.videoCodec.c_str(), size.c_str(), preset.videoAverageBitRate / 1e6);
    return line;
}

std::string audioText(const KQExportSettings& preset)
{
    if (preset.audioFormatID == 0)
        return localizedText(CFSTR("No sound"));
    char line[160];
    std::snprintf(line, sizeof line, "%s, %.1f kHz, %u %s", preset.isAudioLinearPCM() ? "PCM" : "AAC", preset.audioSampleRate / 1000.0,
                  static_cast<unsigned>(preset.audioNumberOfChannels), localizedText(CFSTR("channels")).c_str());
    return line;
}

// The export list as made, with the second index moved to where its record went.
KQExportManager& rememberSecondExport(const std::function<KQExportManager&()>& exports)
{
    const size_t secondIndex = storedSecondIndex();
    const CFRef<CFDictionaryRef> second = storedRecord(secondIndex);
    KQExportManager& made = exports();
    if (second)
        storeSecondIndex(made.indexOfUserSettings_preferedIndex(second.get(), secondIndex));
    return made;
}

}  // namespace

std::string recorderLogTimeText(double seconds)
{
    const auto whole = static_cast<long>(seconds);
    const auto hundredths = static_cast<long>((seconds - std::floor(seconds)) * 100);
    char line[40];
    std::snprintf(line, sizeof line, "%02ld:%02ld:%02ld.%02ld", whole / 3600, whole / 60 % 60, whole % 60, hundredths);
    return line;
}

std::string recorderLogTypeText(UInt32 type)
{
    if (type >= 1 && type <= 4)
        return localizedText(CFSTR("OK"));
    if (type == kRecorderLogWarning)
        return localizedText(CFSTR("Warning"));
    if (type == kRecorderLogError)
        return localizedText(CFSTR("Error"));
    return {};
}

bool KQLogTableView::copy()
{
    NSTableViewDataSource* source = dataSource();
    const NSInteger row = selectedRow();
    if (tableColumns().size() < 3) {
        std::fprintf(stderr, "Assertion failed: [[self tableColumns] count] >= 3\n");
        return false;
    }
    if (!source || row < 0)
        return false;
    std::string lines;
    for (size_t column : {size_t(1), size_t(2)}) {
        const CFTypeRef value = source->tableView_objectValueForTableColumn_row(this, tableColumns()[column].get(), row);
        lines += value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(value)) : "";
        lines += column == 1 ? "\t" : "\n";
    }
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    const void* types[] = {NSPasteboardTypeString};
    const auto declared = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks));
    pasteboard->declareTypes_owner(declared.get(), nullptr);
    return pasteboard->setString_forType(panelString(lines).get(), NSPasteboardTypeString);
}

bool KQLogTableView::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (action && CFEqual(action, CFSTR("copy:"))) {
        copy();
        return true;
    }
    return NSTableView::tryToPerform_with(action, sender);
}

KQRecorderInspector* KQRecorderInspector::defaultManager()
{
    static KQRecorderInspector* shared =
        new KQRecorderInspector(ZBRecorderManager::defaultManager(), [] -> KQExportManager& { return KQExportManager::defaultManager(); });
    return shared;
}

KQRecorderInspector::KQRecorderInspector(ZBRecorderManager& recorder, const std::function<KQExportManager&()>& exports)
    : recorder_(recorder), exports_(rememberSecondExport(exports)), undoManager_(CFRef<NSUndoManager*>::adopt(new NSUndoManager))
{
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    for (CFStringRef starting : {CFSTR("RECORDER_willStart_notification"), kRecorderDidStartNotification})
        observers_.push_back(centre->addObserver(starting, nullptr, [this](const NSNotification&) { setInputsEditable(false); }));
    observers_.push_back(
        centre->addObserver(kRecorderDidStopNotification, nullptr, [this](const NSNotification&) { setInputsEditable(true); }));
    segmentsObserver_ = std::make_unique<KQPreferenceObserver>(
        std::vector<CFStringRef>{CFSTR("self.group.Capture.max_update_time"), CFSTR("self.group.Capture.min_update_time")},
        [this] { showSegments(); });
}

KQRecorderInspector::~KQRecorderInspector()
{
    undoManager_->removeAllActionsWithTarget(this);
    for (NSNotificationCenter::Token token : observers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    if (log_)
        log_->setDelegate(nullptr);
}

NSString* KQRecorderInspector::inspectorTitle() const
{
    return KQTranslate(CFSTR("Capture"), CFSTR(""));
}

bool KQRecorderInspector::isResizable() const
{
    return tabView_ && tabView_->selectedTab() && tabView_->selectedTab()->tag() == kLogTag;
}

NSSize KQRecorderInspector::minSize() const
{
    return NSMakeSize(tabView_ ? tabView_->frame().size.width : kWidth, kMinimumHeight);
}

NSSize KQRecorderInspector::maxSize() const
{
    return NSMakeSize(tabView_ ? tabView_->frame().size.width : kWidth, FLT_MAX);
}

KQTab* KQRecorderInspector::makeTab(CFStringRef icon, CFStringRef title, CFStringRef autosaveName, UInt32 tag,
                                    const std::vector<std::pair<CFStringRef, NSView*>>& sections, bool resizable)
{
    auto* list = new KQCollapsableListView(NSMakeRect(0, 0, kWidth, 0));
    list->setAutoresizingMask(resizable ? NSViewWidthSizable | NSViewHeightSizable : NSViewWidthSizable);
    if (!resizable)
        list->setDelegate(this);
    for (const auto& [name, content] : sections) {
        const auto section = CFRef<KQCollapsableView*>::adopt(new KQCollapsableView(localizedTitle(name), content, !resizable, resizable));
        list->addCollapsableView(section.get());
        content->release();
    }
    list->setAutosaveName(autosaveName);
    auto* tab = new KQTab;
    tab->setView(list);
    list->release();
    tab->setIcon(NSImage::imageNamed(icon));
    tab->setIconTooltip(localizedTitle(title));
    tab->setTag(static_cast<SInt32>(tag));
    return tab;
}

NSView* KQRecorderInspector::makeSettingsPanel()
{
    auto* panel = new NSView(NSMakeRect(0, 0, kWidth, 4 * kRowHeight + 16));
    addLabel(panel, NSMakeRect(8, 3 * kRowHeight + 8, 60, 20), CFSTR("Camera"));
    const struct {
        CFStringRef title, action, tip;
        CGFloat x;
    } steps[] = {{CFSTR("<"), CFSTR("previousValidFormat:"), CFSTR("Previous format with a picture"), 72},
                 {CFSTR(">"), CFSTR("nextValidFormat:"), CFSTR("Next format with a picture"), 106}};
    for (size_t index = 0; index < std::size(steps); ++index) {
        feedButtons_[index] = addCaptureButton(panel, NSMakeRect(steps[index].x, 3 * kRowHeight + 6, 32, 24), steps[index].title,
                                               steps[index].action, this);
        feedButtons_[index]->setToolTip(KQTranslate(steps[index].tip, CFSTR("recorder inspector")));
    }
    proportionPopUp_ = addCapturePopUp(panel, NSMakeRect(150, 3 * kRowHeight + 6, kWidth - 158, 24), CFSTR("chooseVideoProportion:"), this);
    for (const KQRecorderProportion& proportion : videoProportions())
        proportionPopUp_->addItemWithTitle(panelString(proportion.description).get());
    videoPopUp_ = addCapturePopUp(panel, NSMakeRect(8, 2 * kRowHeight + 8, kWidth - 134, 24), CFSTR("chooseVideoDevice:"), this);
    interlacePopUp_ = addCapturePopUp(panel, NSMakeRect(kWidth - 122, 2 * kRowHeight + 8, 114, 24), CFSTR("chooseInterlace:"), this);
    interlacePopUp_->setToolTip(KQTranslate(CFSTR("Fields of an interlaced camera"), CFSTR("recorder inspector")));
    for (CFStringRef mode : {CFSTR("Both fields"), CFSTR("Top field"), CFSTR("Bottom field"), CFSTR("Deinterlace")})
        interlacePopUp_->addItemWithTitle(KQTranslate(mode, CFSTR("recorder inspector")));
    addLabel(panel, NSMakeRect(8, kRowHeight + 8, 60, 20), CFSTR("Sound"));
    audioPopUp_ = addCapturePopUp(panel, NSMakeRect(72, kRowHeight + 6, kWidth - 80, 24), CFSTR("chooseAudioDevice:"), this);
    audioFormatPopUp_ = addCapturePopUp(panel, NSMakeRect(72, 6, kWidth - 80, 24), CFSTR("chooseAudioFormat:"), this);
    return panel;
}

NSView* KQRecorderInspector::makePresetsPanel()
{
    constexpr CGFloat tableHeight = 120;
    auto* panel = new NSView(NSMakeRect(0, 0, kWidth, tableHeight + 64));
    presetsTable_ = addTable<KQPresetsTableView>(panel, NSMakeRect(0, 64, kWidth, tableHeight));
    presetsTable_->setHeaderHidden(true);
    presetsTable_->setResponderDelegate(this);
    addColumn(presetsTable_, CFSTR("name"), nullptr, kWidth);
    presetsTable_->setDataSource(this);
    observers_.push_back(NSNotificationCenter::defaultCenter()->addObserver(
        NSTableViewSelectionDidChangeNotification, presetsTable_, [this](const NSNotification&) {
            const NSInteger row = presetsTable_->selectedRow();
            if (row >= 0 && static_cast<size_t>(row) != selectionIndex())
                setSelectionIndex(static_cast<size_t>(row));
        }));
    const struct {
        CFStringRef title;
        CFStringRef action;
        CGFloat x, width;
    } buttons[] = {{CFSTR("+"), CFSTR("addPreset:"), 8, 32},
                   {CFSTR("-"), CFSTR("removePreset:"), 42, 32},
                   {CFSTR("Duplicate"), CFSTR("duplicatePreset:"), 76, 72},
                   {CFSTR("Export..."), CFSTR("exportPreset:"), 150, 70},
                   {CFSTR("Import..."), CFSTR("importPreset:"), 222, 70}};
    for (const auto& button : buttons)
        addCaptureButton(panel, NSMakeRect(button.x, 34, button.width, 24), button.title, button.action, this);
    addLabel(panel, NSMakeRect(8, 6, 100, 20), CFSTR("Second export"));
    secondExportPopUp_ = addCapturePopUp(panel, NSMakeRect(110, 4, kWidth - 118, 24), CFSTR("secondExport:"), this);
    return panel;
}

void KQRecorderInspector::presetsChanged()
{
    exports_.save();
    if (presetsTable_)
        presetsTable_->reloadData();
    showSecondExport();
    showCompression();
}

void KQRecorderInspector::presetEdited()
{
    exports_.save();
    if (presetsTable_)
        presetsTable_->reloadData();
    if (!recorder_.isRecording())
        updatePreset();
    showCompression();
}

NSView* KQRecorderInspector::makeLogPanel()
{
    auto* panel = new NSView(NSMakeRect(0, 0, kWidth, kLogHeight));
    logTable_ = addTable<KQLogTableView>(panel, NSMakeRect(0, 0, kWidth, kLogHeight));
    addColumn(logTable_, CFSTR("type"), nullptr, 60);
    addColumn(logTable_, CFSTR("time"), CFSTR("Time"), 80);
    addColumn(logTable_, CFSTR("description"), CFSTR("Description"), kWidth - 140);
    logTable_->setDataSource(this);
    return panel;
}

void KQRecorderInspector::loadView()
{
    const auto general = CFRef<KQTab*>::adopt(
        makeTab(CFSTR("captureCamera16px"), CFSTR("General"), CFSTR("recorderInspector.general"), kGeneralTag,
                {{CFSTR("General"), makeSettingsPanel()}, {CFSTR("Movie Segments"), makeSegmentsPanel()}}, false));
    const auto compression = CFRef<KQTab*>::adopt(
        makeTab(CFSTR("exportPreset16px"), CFSTR("Compression"), CFSTR("recorderInspector.compression"), kCompressionTag,
                {{CFSTR("Presets"), makePresetsPanel()}, {CFSTR("Video"), makeVideoPanel()}, {CFSTR("Audio"), makeAudioPanel()}},
                false));
    const auto log = CFRef<KQTab*>::adopt(
        makeTab(CFSTR("log16px"), CFSTR("Log"), CFSTR("recorderInspector.logTab"), kLogTag, {{CFSTR("Log"), makeLogPanel()}}, true));
    log->setInitialFirstResponder(logTable_);
    tabView_ = CFRef<KQTabView*>::adopt(new KQTabView(std::vector<KQTab*>{general.get(), compression.get(), log.get()}));
    CGFloat height = 0;
    if (auto* list = dynamic_cast<KQCollapsableListView*>(general->view()))
        list->getMinHeight_maxHeight(&height, nullptr);
    tabView_->setFrameSize(KQTabView::frameSizeForTabViewSize(NSMakeSize(kWidth, height)));
    tabView_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    tabView_->setDelegate(this);
    setView(tabView_.get());
    setInputsEditable(!recorder_.isRecording());
    updateDevices();
    presetsTable_->reloadData();
    const size_t selected = selectionIndex();
    presetsTable_->selectRow(selected == kNoSelection ? -1 : static_cast<NSInteger>(selected));
    showSecondExport();
    showSegments();
    showCompression();
}

void KQRecorderInspector::updateDevices()
{
    if (!videoPopUp_)
        return;
    listDevices(videoPopUp_, recorder_.videoDevices(), recorder_.selectedVideoDevice());
    listDevices(audioPopUp_, audioDevices(), recorder_.selectedAudioDevice());
    showProportion();
    showFieldsAndSoundFormat();
}

void KQRecorderInspector::setInputsEditable(bool editable)
{
    inputsEditable_ = editable;
    if (videoPopUp_) {
        videoPopUp_->setEnabled(editable);
        audioPopUp_->setEnabled(editable);
    }
    for (NSButton* button : feedButtons_)
        if (button)
            button->setEnabled(editable);
    showFieldsAndSoundFormat();
    showSegments();
}

void KQRecorderInspector::chooseVideoDevice(NSObject*)
{
    const NSInteger index = videoPopUp_->indexOfSelectedItem();
    if (!inputsEditable_ || index < 0 || static_cast<size_t>(index) >= recorder_.videoDevices().size())
        return;
    const ZBRecorderManager::Device camera = recorder_.videoDevices()[static_cast<size_t>(index)];
    setSelectedVideoDevice(&camera);
    updateDevices();
    NSNotificationCenter::defaultCenter()->postNotificationName(kRecorderVideoProportionDidChangeNotification, nullptr);
}

std::vector<ZBRecorderManager::Device> KQRecorderInspector::audioDevices() const
{
    return recorder_.selectedVideoDeviceProvidesAudio() ? std::vector<ZBRecorderManager::Device>() : recorder_.audioDevices();
}

void KQRecorderInspector::chooseAudioDevice(NSObject*)
{
    const NSInteger index = audioPopUp_->indexOfSelectedItem();
    const std::vector<ZBRecorderManager::Device> devices = audioDevices();
    if (inputsEditable_ && index >= 0 && static_cast<size_t>(index) < devices.size())
        setSelectedAudioDevice(&devices[static_cast<size_t>(index)]);
}

void KQRecorderInspector::nextValidFormat(NSObject*)
{
    stepVideoFeed(true);
}

void KQRecorderInspector::previousValidFormat(NSObject*)
{
    stepVideoFeed(false);
}

void KQRecorderInspector::stepVideoFeed(bool forward)
{
    if (!inputsEditable_)
        return;
    setInputsEditable(false);
    const std::optional<platform::media::CaptureDeviceFormat>& current = recorder_.videoDeviceFormat();
    const std::optional<platform::media::CaptureFrameRate> rate = recorder_.frameRateRange();
    const auto feeds = videoFeedsWithOrderForward(recorder_.videoDeviceFormats(), current.value_or(platform::media::CaptureDeviceFormat{}),
                                                  rate.value_or(platform::media::CaptureFrameRate{}), forward);
    if (feeds)
        nextVideoFeed(
            *feeds,
            [this](const KQRecorderVideoFeed& feed) {
                setVideoDeviceFormat(feed.format);
                setFrameRateRange(feed.frameRate);
            },
            [this] { return isVideoOutputBlackWithDelay(kFeedTrialSeconds); });
    setInputsEditable(true);
}

bool KQRecorderInspector::isVideoOutputBlackWithDelay(double seconds)
{
    const auto waitFor = [](double limit, const std::function<bool()>& done) {
        const double end = platform::clock().uptimeSeconds() + limit;
        while (!done() && platform::clock().uptimeSeconds() < end)
            platform::eventPump().dispatchNextEvent(kFeedWaitStep);
    };
    if (seconds > 0)
        waitFor(seconds, [] { return false; });
    auto answer = std::make_shared<std::atomic<int>>(-1);   // -1 until the frame is judged
    recorder_.isFrameBlack([answer](bool black) { *answer = black ? 1 : 0; });
    waitFor(kFeedAnswerSeconds, [answer] { return *answer >= 0; });
    return *answer != 0;
}

bool KQRecorderInspector::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (action && CFEqual(action, CFSTR("chooseVideoDevice:"))) {
        chooseVideoDevice(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("chooseVideoProportion:"))) {
        chooseVideoProportion(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("chooseAudioDevice:"))) {
        chooseAudioDevice(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("chooseInterlace:"))) {
        chooseInterlace(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("chooseAudioFormat:"))) {
        chooseAudioFormat(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("nextValidFormat:"))) {
        nextValidFormat(sender);
        return true;
    }
    if (action && CFEqual(action, CFSTR("previousValidFormat:"))) {
        previousValidFormat(sender);
        return true;
    }
    if (action && (performPresetAction(action, sender) || performCompressionAction(action, sender)))
        return true;
    return KQInspectorMode::tryToPerform_with(action, sender);
}

void KQRecorderInspector::showSelectedPreset()
{
    if (!videoSummary_)
        return;
    const KQExportSettings* preset = exportPreset();
    videoSummary_->setStringValue(panelString(preset ? videoText(*preset) : std::string()).get());
    audioSummary_->setStringValue(panelString(preset ? audioText(*preset) : std::string()).get());
}

void KQRecorderInspector::addLogSource(KQRecorderLog* log)
{
    if (log_)
        log_->setDelegate(nullptr);
    log_ = log;
    if (log_)
        log_->setDelegate(this);
    reloadLog();
}

void KQRecorderInspector::reloadLog()
{
    if (logTable_)
        logTable_->reloadData();
}

void KQRecorderInspector::selectLogTab()
{
    if (!tabView_ || tabView_->tabs().size() <= 2)
        return;
    tabView_->selectTab(tabView_->tabs()[2]);
    const NSInteger rows = log_ ? static_cast<NSInteger>(log_->logs().size()) : 0;
    if (rows > 1)
        logTable_->selectRow(rows - 1);
}

NSInteger KQRecorderInspector::numberOfRowsInTableView(NSTableView* table)
{
    if (table == presetsTable_)
        return static_cast<NSInteger>(exports_.values().size());
    return table == logTable_ && log_ ? static_cast<NSInteger>(log_->logs().size()) : 0;
}

CFTypeRef KQRecorderInspector::tableView_objectValueForTableColumn_row(NSTableView* table, NSTableColumn* column, NSInteger row)
{
    std::string value;
    if (table == presetsTable_ && row >= 0 && static_cast<size_t>(row) < exports_.values().size()) {
        value = exports_.values()[static_cast<size_t>(row)]->name;
    } else if (table == logTable_ && log_ && row >= 0 && static_cast<size_t>(row) < log_->logs().size()) {
        const KQRecorderLogEntry& entry = log_->logs()[static_cast<size_t>(row)];
        const auto& columns = table->tableColumns();
        if (columns.size() > 0 && column == columns[0].get())
            value = recorderLogTypeText(entry.type);
        else if (columns.size() > 1 && column == columns[1].get())
            value = recorderLogTimeText(entry.time);
        else if (columns.size() > 2 && column == columns[2].get())
            value = entry.description;
        else
            return nullptr;
    } else {
        return nullptr;
    }
    cellValue_ = CFRef<CFTypeRef>::adopt(CFStringCreateWithUTF8(value));
    return cellValue_.get();
}

void KQRecorderInspector::tabView_willChangeToTab_fromTab(KQTabView*, KQTab*, KQTab*)
{
    willChangeValueForKey(this, CFSTR("maxSize"));
    willChangeValueForKey(this, CFSTR("isResizable"));
}

void KQRecorderInspector::tabView_didChangeToTab_fromTab(KQTabView*, KQTab* newTab, KQTab*)
{
    didChangeValueForKey(this, CFSTR("isResizable"));
    didChangeValueForKey(this, CFSTR("maxSize"));
    auto* list = newTab ? dynamic_cast<KQCollapsableListView*>(newTab->view()) : nullptr;
    if (!list)
        return;
    CGFloat height = 0;
    list->getMinHeight_maxHeight(&height, nullptr);
    if (newTab->tag() == static_cast<SInt32>(kLogTag))   // the log opens at its own height at least
        height = std::max({height, list->frame().size.height, kLogHeight + KQCollapsableView::kTitleBarHeight});
    animateWindowToContentHeight(KQTabView::frameSizeForTabViewSize(NSMakeSize(kWidth, height)).height);
}

void KQRecorderInspector::collapsableListView_willAnimateFromHeight_toHeight_animations(KQCollapsableListView*, CGFloat from,
                                                                                       CGFloat to, KQViewAnimations&)
{
    animateWindowToContentHeight(tabView_->frame().size.height + to - from);
}

void KQRecorderInspector::animateWindowToContentHeight(CGFloat height)
{
    NSWindow* window = tabView_->window();
    if (!window) {
        tabView_->setFrameSize(NSMakeSize(tabView_->frame().size.width, height));
        return;
    }
    NSRect content = window->contentRectForFrameRect(window->frame());
    if (content.size.height == height)
        return;
    content.origin.y += content.size.height - height;   // the top edge stays
    content.size.height = height;
    window->setFrame_display(window->frameRectForContentRect(content), true);
}
