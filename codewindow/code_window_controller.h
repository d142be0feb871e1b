// The window controller of one code window document and its window (window type 163): the button
// area inside a scroll view, the status bar line, the two array controllers over the document's
// buttons and links, and the coding modes with the coding target each coding mode needs.
//
// - Modes: 0 capture, 1 code, 2 label, 3 edit, 4 report. The window starts in edit mode; once
//   loaded it settles edit mode for an editable document and report mode for a read-only one.
//   A switch runs the leaving step of the old mode, enters every active button, then the entering
//   step of the new mode; a refused entering step puts the old mode back and answers false.
// - Coding is on in capture and code mode (a code coding target with the controller as its
//   delegate) and off in edit mode. A recording that starts (the recorders' notifications) puts
//   the window into capture mode; one that stops takes it back to edit mode (report mode for a
//   read-only document). Label and report mode have no target of their own yet: they
//   leave the area without a target and coding off.
// - The controller holds the window, the document holds the controller; the document is not
//   retained by the controller.
//
// Main thread only.
#pragma once

#include "codewindow/code_button_creating_button.h"
#include "codewindow/code_window_settings_sheet.h"
#include "codewindow/code_window_toolbar_items.h"
#include "codewindow/coding_target.h"
#include "objects/info_panel_window.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/cf/types.h"
#include "ui/windows/window_bases.h"
#include "ui/windows/window_frames.h"

#include <array>
#include <memory>

class CodeAreaControl_XB;
class CodeCodingTarget_XB;
class CodeWindowDocument_XB;
class NSArrayController;
class NSDocument;
class NSEvent;
class NSScrollView;
class NSTextField;
class Timeline_XB;
class CWButton;
class XBFlashWindow;

// The modes of a code window, in its own numbering.
using CodeWindowMode_XB = SInt32;
enum : CodeWindowMode_XB {
    CodeWindowModeCapture_XB = 0,
    CodeWindowModeCode_XB = 1,
    CodeWindowModeLabel_XB = 2,
    CodeWindowModeEdit_XB = 3,
    CodeWindowModeReport_XB = 4,
};

// The translated name of a mode; "???" (and a failed assertion) for another number. Not owned by
// the caller.
CFStringRef XBLocalizedNameForCodeWindowMode(CodeWindowMode_XB mode);
// The name of the mode's notice icon; null (and a failed assertion) for another number.
CFStringRef XBIconNameForCodeWindowMode(CodeWindowMode_XB mode);
// The mode in the legacy code window's numbering (capture 4, code 1, label 2, edit 3, report 5);
// 0 for a number outside the modes.
SInt32 XBLegacyCodingModeForCodeWindowMode(CodeWindowMode_XB mode);

// Posted on the default centre after every level change of a code window; object: the window.
extern const CFStringRef KQCodeWindowLevelChangedNotification;

// The code window. Tab goes to the controller while the area is coding, so that it codes instead
// of moving the keyboard focus.
class CodeWindow_XB : public NSWindow_XB {
public:
    using NSWindow_XB::NSWindow_XB;

    // Sets the level, then posts KQCodeWindowLevelChangedNotification.
    void setLevel(NSInteger level);
    void keyDown(const NSEvent* event) override;
};

class CodeWindowHTMLExportController_XB;

class CodeWindowController_XB : public NSWindowController,
                                public NSWindowDelegate,
                                public NSKeyValueObserver,
                                public NSKeyValueCoding,
                                public CodeCodingModeDelegate_XB,
                                public KQInspectorFocusResponder,
                                public CodeWindowModeToolbarItemDelegate_XB,
                                public KQSegmentedControlDelegate,
                                public _KQViewValidatingToolbarItem::Validator,
                                public XBCodeWindowSettingsSheetControllerDelegate,
                                public CodeButtonCreatingButtonDelegate_XB {
public:
    // Edit mode, communication unblocked, mode switches affecting the timeline.
    CodeWindowController_XB();
    ~CodeWindowController_XB() override;

    CFTypeID typeID() const override;
    const NSKeyValueKeys& keyValueKeys() const override;

    // The document: a code window document or none; another kind is refused (a failed assertion).
    CodeWindowDocument_XB* document() const;
    void setDocument(NSDocument* document) override;

    // The window, built in code.
    void loadWindow() override;
    void windowDidLoad() override;
    // Asks the document (the save question when closing closes it).
    bool windowShouldClose(NSWindow* sender) override;
    void windowWillClose(NSWindow* window) override;

    // Modes.
    CodeWindowMode_XB p_mode() const { return m_mode; }
    void setP_mode(CodeWindowMode_XB mode);
    bool switchToMode_affectFrontTimeline(CodeWindowMode_XB mode, bool affectFrontTimeline);
    bool f_switchToCodeWindowMode(CodeWindowMode_XB mode) override;
    bool modeSwitchingAffectsTimeline() const { return modeSwitchingAffectsTimeline_; }
    void setModeSwitchingAffectsTimeline(bool affects) { modeSwitchingAffectsTimeline_ = affects; }
    bool switchingModesTemp() const { return switchingModesTemp_; }
    void setSwitchingModesTemp(bool temporary) { switchingModesTemp_ = temporary; }
    // Coding is on in every mode but edit mode.
    bool isCoding() const { return m_mode != CodeWindowModeEdit_XB; }
    // The next (previous) mode of the modes item that may be entered now, wrapping round.
    void cycleToNextMode();
    void cycleToPreviousMode();
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // Buttons, for remote and script callers. No press is sent to other copies of the program, so
    // send changes nothing.
    void f_setActivated_forButton_sendCommsMessage(bool activate, CWButton* button, bool send);
    void f_enterAllActiveCodeButtons(bool send);
    bool applyLabelDuringCoding_group_identifier(CFStringRef label, CFStringRef group, CFStringRef identifier);
    void moveButtonToFront(CWButton* button);
    void moveButtonToBack(CWButton* button);

    // As delegate of the code coding target. In capture mode the running capture's timeline,
    // otherwise the front timeline.
    Timeline_XB* f_timelineBeingCoded() override;
    double f_defaultLeadTimeForCoding() const override;
    // Says why over the movie being coded, the first time in a coding session, so that a press
    // that made nothing is seen where the analyst looks.
    void f_codeEndedWithoutInstance(const CWButton* button, CFStringRef reason) override;

    // After a conversion from a legacy code window: tells that the old file was left unchanged,
    // unless the user asked not to be told again.
    void showOldFormatConversionAlertSheet();

    // Keys: true when the key was used.
    bool handleKeyDownEvent(const NSEvent* event);
    void handleTabKey();
    void keyDown(const NSEvent* event) override;
    void handleKeyDown_clearActiveButtons(NSObject* sender);
    void handleKeyDown_enterActiveButtons(NSObject* sender);
    void handleKeyDown_forwardCycleModes(NSObject* sender);
    void handleKeyDown_backwardCycleModes(NSObject* sender);

    // The button area; the window is loaded first.
    CodeAreaControl_XB* p_codeArea();
    void setP_codeArea(CodeAreaControl_XB* area);
    // The button area offers the window's inspector.
    NSObject* inspectorFocusOwner() override;
    NSTextField* p_statusBar() const { return m_statusBar; }

    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                        void* context) override;

    // ---- Toolbar (code_window_toolbar.cpp) ----
    // The items with views of their own; their views show in the item bar above the button area.
    // Null before the window loads.
    CodeWindowModeToolbarItem_XB* p_modeItem() const { return modeItem_.get(); }
    CodeWindowLinkVisibilityToolbarItem_XB* p_linkVisibilityItem() const { return linkItem_.get(); }
    CodeWindowKeysToolbarItem_XB* p_keysItem() const { return keysItem_.get(); }
    CodeWindowOpacityToolbarItem_XB* p_opacityItem() const { return opacityItem_.get(); }
    CodeWindowMatrixToolbarItem_XB* p_matrixItem() const { return matrixItem_.get(); }
    _KQViewValidatingToolbarItem* p_actionsItem() const { return actionsItem_.get(); }
    // Execute stays disabled from its click until the scripts have finished. The actions item:
    // "De-activate all" and "Clear" while coding with active buttons, "Reset" while coding with a
    // coding action to undo. Every other item is enabled.
    bool validateToolbarItem(NSToolbarItem* item) override;
    // Validates every item: after presses, mode switches, actions and finished scripts.
    void prv_validateToolbarItems();
    // The actions control: de-activate all (entering the active buttons), clear (no instances
    // written) or reset (undoes the last coding action).
    void segmentedControl_segmentClicked(KQSegmentedControl* control, KQSegment* segment) override;
    // Gives the window its toolbar: "Code" and "Label" add a new button of their kind to the area
    // (prv_addNewButton), "Inspector" shows the inspector (prv_showInspector), "Matrix" opens a
    // matrix of the front timeline (prv_showMatrix), "Execute" runs all scripts (prv_executeScripts).
    void prv_makeToolbar();
    // A new button for the tag (0 code, 1 label) named "Button %03i" after the area's number of
    // buttons plus one, at (0, 0), 100 by 32 points, in the kind's colours; null (reported) for
    // another tag. The caller releases it.
    CWButton* makeCodeButton(NSInteger tag);
    // The new-button tools: a drag carries the new button of the tool's tag; while a tool is held
    // the area shows the buttons of its type, and then the links item's highlighter again.
    CWButton* makeCodeButton(CodeButtonCreatingButton_XB* sender) override;
    void codeButtonCreatingButtonBeganClickAndHoldMode(CodeButtonCreatingButton_XB* sender) override;
    void codeButtonCreatingButtonEndedClickAndHoldMode(CodeButtonCreatingButton_XB* sender) override;
    // A click on a new-button tool adds its new button as prv_addNewButton does.
    void codeButtonCreatingButtonClicked(CodeButtonCreatingButton_XB* sender) override;
    // The sender's tag's new button (addNewButtonOfType).
    void prv_addNewButton(NSObject* sender);
    // The tag's new button, at the first free place of the area's visible part (its top left
    // corner when none is free), added through the bindings as one undo step and selected.
    // Nothing while coding.
    void addNewButtonOfType(NSInteger tag);
    // With Option held the rename settings are read again first. The rename sheet over the
    // window's buttons runs on the window when there are settings and buttons; otherwise an alert
    // says why.
    void prv_massRenameButtons(NSObject* sender);
    // Label Tree (the toolbar item and the label segment's menu): the label buttons (the selected
    // ones, else all) into a new labels master list, a label and group that are already there
    // once. prv_exportLabelButtons answers the list's window, or null.
    bool f_answersExportLabels() const override { return true; }
    void f_exportLabels() override;
    WindowRef prv_exportLabelButtons();
    void prv_exportLabels(NSObject* sender);
    // Share: the live HTML export's settings (the export controller is made on first use and
    // stopped when the window closes).
    void prv_showHTMLExport(NSObject* sender);
    // Report: the code report of the window, written where the save panel says.
    void prv_exportCodeReport(NSObject* sender);
    CodeWindowHTMLExportController_XB* p_htmlExportController();
    // A new array (released by the caller) of the label buttons to export, in order.
    CFArrayRef prv_labelButtonsToExport() const;
    // The settings sheet of the document runs on the window; released when it closes.
    void prv_showSettingsSheet(NSObject* sender);
    void codeWindowSettingsSheetDidClose(XBCodeWindowSettingsSheetController* controller) override;
    XBCodeWindowSettingsSheetController* p_settingsSheet() const { return settingsSheet_.get(); }
    // The area becomes first responder of the key window and the inspector comes to the front.
    void prv_showInspector(NSObject* sender);
    // The sender must be the matrix item: a new matrix window of this window's buttons when the
    // item says so, else of the front timeline (an empty one when there is none).
    void prv_showMatrix(NSObject* sender);
    // Disables the item and asks the script manager to run every script now, or right after the
    // run in progress.
    void prv_executeScripts(NSObject* sender);
    void prv_enterFullScreen(NSObject* sender);

    // Full screen: the button area alone over the screen for full-screen output, in a window of
    // type 173 that carries this controller, the code window ordered out. Left by Escape, by
    // closing the window or when the application tries to quit. Each does nothing when already
    // in the state asked for.
    void becomeFullScreen();
    void exitFullScreen();
    bool isFullScreen() const { return fullScreenWindow_ != nullptr; }
    NSWindow* fullScreenWindow() const { return fullScreenWindow_; }
    // The flash notice on screen (full screen only); null when none.
    XBFlashWindow* p_flashWindow() const { return m_flashWindow; }
    // A flash notice of the text under the named icon (none for null); shown only in full screen.
    void prv_flashText_iconName(CFStringRef text, CFStringRef iconName);

private:
    bool prv_switchToMode(CodeWindowMode_XB mode);
    void prv_endCurrentModeForNewMode(CodeWindowMode_XB newMode);
    bool prv_startNewMode(CodeWindowMode_XB oldMode);
    bool prv_startCaptureModeForOldMode(CodeWindowMode_XB oldMode);
    bool prv_startCodeModeForOldMode(CodeWindowMode_XB oldMode);
    bool prv_startLabelModeForOldMode(CodeWindowMode_XB oldMode);
    bool prv_startEditModeForOldMode(CodeWindowMode_XB oldMode);
    bool prv_startReportModeForOldMode(CodeWindowMode_XB oldMode);
    void prv_endCodeModeForNewMode(CodeWindowMode_XB newMode);
    void prv_makeAndSetAndBeginCodeCodingTarget(bool captureTime);
    void prv_setCodingTarget(CodeAreaControlCodingTarget_XB* target);
    void prv_pauseMovies();
    void prv_playMovies();
    void prv_updateModesControl();
    void prv_moveButton_toFront(CWButton* button, bool toFront);
    void prv_observeRecorders();
    void prv_askAboutScriptsOnceShown();
    void prv_stopObservingRecorders();
    void prv_captureDidStart();
    void prv_captureDidFinish();
    void prv_captureDidPause();
    void prv_updateStatusBarForHoveredButton();
    void prv_bindCodeArea();
    void prv_unbindCodeArea();
    void prv_bindArrayControllers();
    void prv_makeViewItems(NSView* bar);
    void prv_bindViewItems();
    void prv_observeForValidation();
    void prv_stopObservingForValidation();
    void prv_communicationsSendToggle_ofButton(const NSNotification& notification);

    // The button history strip has no control yet: its place in the window stays empty.
    NSArrayController* m_buttonArrayController = nullptr;
    std::unique_ptr<CodeWindowHTMLExportController_XB> htmlExportController_;
    NSArrayController* m_linkArrayController = nullptr;
    CodeAreaControl_XB* m_codeArea = nullptr;
    NSTextField* m_statusBar = nullptr;
    CodeWindowMode_XB m_mode = CodeWindowModeEdit_XB;
    bool m_toldOfCodeWithoutInstance = false;
    bool m_blockComms = false;   // while set, presses are not sent to other copies
    bool modeSwitchingAffectsTimeline_ = true;
    bool switchingModesTemp_ = false;

    CodeWindowDocument_XB* observedDocument_ = nullptr;
    NSScrollView* scrollView_ = nullptr;
    CFRef<CodeWindowModeToolbarItem_XB*> modeItem_;
    CFRef<CodeWindowLinkVisibilityToolbarItem_XB*> linkItem_;
    CFRef<CodeWindowKeysToolbarItem_XB*> keysItem_;
    CFRef<CodeWindowOpacityToolbarItem_XB*> opacityItem_;
    CFRef<CodeWindowMatrixToolbarItem_XB*> matrixItem_;
    CFRef<_KQViewValidatingToolbarItem*> actionsItem_;
    CFRef<XBCodeWindowSettingsSheetController*> settingsSheet_;
    std::array<NSNotificationCenter::Token, 3> validationTokens_{};
    std::array<NSNotificationCenter::Token, 5> recorderTokens_{};
    NSWindow* fullScreenWindow_ = nullptr;         // held while full screen lasts
    NSView* fullScreenFormerSuperview_ = nullptr;  // where the scroll view goes back to
    NSRect fullScreenFormerFrame_{};
    XBFlashWindow* m_flashWindow = nullptr;
    NSNotificationCenter::Token quitToken_{};
};
