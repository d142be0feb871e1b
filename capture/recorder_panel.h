// The recorder inspector: the capture window's mode of the shared inspector panel, with three
// tabs. General: the camera and the sound input of the recorder manager (not changeable while a
// recording runs). Compression: the export presets, and the picture and sound settings of the one
// selected. Log: the capture window's log, one row per entry (kind, recording time, text), which
// copies its selected row as "time<TAB>text". Only the log tab lets the panel grow in height.
// One inspector for the program. Main thread.
#pragma once

#include "capture/recorder_log.h"
#include "objects/collapsable_views.h"
#include "objects/inspector_window.h"
#include "objects/tab_view.h"
#include "platform/appkit/container_views.h"
#include "platform/appkit/notification_center.h"

#include <functional>
#include <string>
#include <vector>

class KQExportManager;
class NSPopUpButton;
class NSTextField;

// "01:02:05.50" for 3725.5 s: hours, minutes, seconds and hundredths (truncated).
std::string recorderLogTimeText(double seconds);
// The kind of entry a log row shows: "OK" for types 1 to 4, "Warning" for 5, "Error" for 6,
// nothing for any other (translated).
std::string recorderLogTypeText(UInt32 type);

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
    KQTabView* tabView() const { return tabView_.get(); }
    KQLogTableView* logTable() const { return logTable_; }
    NSTableView* presetsTable() const { return presetsTable_; }
    NSPopUpButton* videoDevicePopUp() const { return videoPopUp_; }
    NSPopUpButton* audioDevicePopUp() const { return audioPopUp_; }
    NSTextField* videoSummary() const { return videoSummary_; }
    NSTextField* audioSummary() const { return audioSummary_; }
    // Tells a table's row values, as its cells show them.
    CFTypeRef tableView_objectValueForTableColumn_row(NSTableView* table, NSTableColumn* column, NSInteger row) override;

private:
    void setInputsEditable(bool editable);
    void chooseVideoDevice(NSObject* sender);
    void chooseAudioDevice(NSObject* sender);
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
    CFRef<KQTabView*> tabView_;
    KQLogTableView* logTable_ = nullptr;
    NSTableView* presetsTable_ = nullptr;
    NSPopUpButton* videoPopUp_ = nullptr;
    NSPopUpButton* audioPopUp_ = nullptr;
    NSTextField* videoSummary_ = nullptr;
    NSTextField* audioSummary_ = nullptr;
    CFRef<CFTypeRef> cellValue_;   // the last value handed to a table
    std::vector<NSNotificationCenter::Token> observers_;
};
