// The inspector mode that edits the selected buttons of a code window. Its view is an icon tab
// strip with the Behaviour tab (type, name, lead and lag, label options, hotkey, identifier, tool
// tip) and the Appearance tab (colours, shown texts and their fonts, default output, opacity),
// each a list of collapsable sections.
//
// Every control is bound to the selection of the window's button array controller: a value that
// differs between the selected buttons shows as multiple values, and a change the user makes
// applies to every selected button at once, as one undo step of the delegate's document. The
// type pop-up shows the options page of the selection's type. The hotkey control is enabled only
// while exactly one button is selected; its validator refuses reserved and taken hotkeys. Its
// windows float one level above the code window (setWindowLevel). Main thread only.
#pragma once

#include "codewindow/hotkey_validator.h"
#include "codewindow/link_controls.h"
#include "ui/controls/collapsable_views.h"
#include "ui/controls/position_control.h"
#include "objects/info_panel_window.h"
#include "objects/tab_view.h"
#include "platform/appkit/services/key_value_observing.h"

#include <vector>

class CodeAreaControl_XB;
class NSBundle;
class NSArrayController;
class NSButton;
class FileNSPopUpButton_XB;
class NSColorWell;
class NSPopUpButton;
class NSSlider;
class NSTextField;
class NSTextView;
class script_data_WX;
class NSTextView_script_WX;

// One entry of the "Insert Example Script" pull-down: its title and its script.
struct CodeButtonScriptExample_XB {
    CFRef<CFStringRef> title;
    CFRef<CFStringRef> script;
};

class CodeButtonInspectorMode_XB : public KQInspectorMode,
                                   public CodeWindowHotkeyValidatorDelegate_XB,
                                   public KQTabViewDelegate,
                                   public KQCollapsableListViewDelegate,
                                   public LinkEditingPopUpButtonDelegate_XB,
                                   public LinkHighlightingButtonDelegate_XB,
                                   public PositionControlDelegate_XB,
                                   private NSKeyValueObserver {
public:
    // The creator holds one reference.
    CodeButtonInspectorMode_XB();
    ~CodeButtonInspectorMode_XB() override;

    // The button area (not retained): it records the edits' undo steps, lists the other buttons
    // and shows the font panel; told codeButtonInspectorWasHidden when the mode is hidden.
    CodeAreaControl_XB* p_delegate() const { return m_delegate; }
    void setP_delegate(CodeAreaControl_XB* delegate) { m_delegate = delegate; }
    // The controller of the buttons edited (retained). Not owned by the caller.
    NSArrayController* p_buttonArrayController() const { return m_buttonArrayController.get(); }
    void setP_buttonArrayController(NSArrayController* controller);

    NSString* inspectorTitle() const override;
    // Both tabs show at the width the tab view was made with and at least 200 points high.
    bool isResizable() const override { return false; }
    NSSize minSize() const override;
    NSSize maxSize() const override;
    NSInteger windowLevel() const override { return m_windowLevel; }
    // Announced as a change of "windowLevel", so that the inspector follows at once.
    void setWindowLevel(NSInteger level);

    void loadView() override;
    void modeDidShow() override;
    void modeWasHidden() override;

    // The name field (tag 143) of the page shown: its window becomes key, the field first
    // responder with its text selected. Nothing when no such field shows.
    void makeButtonNameFieldFirstResponder();
    // The three font buttons: the delegate shows the font panel for that text attribute set.
    void f_editNameFont(NSObject* sender);
    void f_editHotkeyFont(NSObject* sender);
    void f_editOutputFont(NSObject* sender);

    // ---- Alternate names (code_button_renames.cpp) ----
    // Saving: the selection has names and does not load them from a file. Loading: some button is
    // selected and none loads its names from a file (differing settings count as loading).
    bool canSaveRenamesToCSV() const;
    bool canLoadRenamesFromCSV() const;
    // A save panel for a ".csv" file, written whole in UTF-8; a failed write is shown. A beep
    // without names.
    void f_saveRenamesToFile(NSObject* sender);
    // An open panel for a ".csv" file; its labels tree becomes the names of every selected button.
    // A file that cannot be read or is not a labels tree is shown and changes nothing.
    void f_loadRenamesFromFile(NSObject* sender);
    // The pop-up of the selection's names file (p_autoloadRenamesURL).
    FileNSPopUpButton_XB* renamesAutoloadFilePopUp() const { return m_v_renamesAutoloadFilePopUp; }
    // The Alternate Names controls follow the selection.
    void prv_updateRenamesControls();
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // The pop-up lists: dictionaries of the shown (translated) text and the value, built once.
    // Button types: "typeName", "typeValue"; action types and apply label: "text", "value".
    static CFArrayRef prv_buttonTypes();
    static CFArrayRef prv_actionTypesForBindings();
    static CFArrayRef prv_applyLabelTypes();

    // As the hotkey validator's delegate: the last selected button, and the area's buttons that
    // are not selected (empty without a delegate).
    CWButton* f_codeButtonBeingEdited() override;
    CFRef<CFArrayRef> f_allOtherCodeButtons() override;

    // The Links section's controls: the highlight buttons show the links of their type of the
    // selected buttons while held; the pop-ups link the last selected button to the others.
    void f_beginHighlightingLinkType(CWLinkType type) override;
    void f_endHighlightingLinkType(CWLinkType type) override;
    CFTypeRef f_buttonBeingLinkedFrom() override { return f_codeButtonBeingEdited(); }
    CFRef<CFArrayRef> f_allLinkableCodeButtons() override { return f_allOtherCodeButtons(); }
    bool f_doesLinkExist(CWLink* link) override;
    bool f_isLinkValid(CWLink* link) override;
    void f_createLink(CWLink* link) override;
    void f_deleteLink(CWLink* link) override;
    void f_highlightProposedLink(CWLink* link) override;
    // The text position pad: the delegate moves the selected buttons' text, or centres it.
    void f_adjustPositionBySize(NSSize size) override;
    void f_centerPosition() override;
    PositionControl_XB* textPositionControl() const { return m_textPositionControl; }

    // By link type: exclusive, activation, deactivation.
    LinkHighlightingButton_XB* showLinksButton(CWLinkType type) const { return m_showLinksButtons[type]; }
    LinkEditingPopUpButton_XB* createLinkPopUp(CWLinkType type) const { return m_createLinkPopUps[type]; }

    // Fixed sizes of the tabs: a tab change fits the view's height to the new tab's sections, and
    // the inspector window follows.
    void tabView_willChangeToTab_fromTab(KQTabView* tabView, KQTab* newTab, KQTab* oldTab) override;
    void tabView_didChangeToTab_fromTab(KQTabView* tabView, KQTab* newTab, KQTab* oldTab) override;
    // A section folding or unfolding: the view's height (and the window's) follows.
    void collapsableListView_willAnimateFromHeight_toHeight_animations(KQCollapsableListView* list, CGFloat from,
                                                                      CGFloat to, KQViewAnimations& animations) override;

    // The controls, for the code that drives them (null until the view is made).
    KQTabView* tabView() const { return m_tabView.get(); }
    NSPopUpButton* buttonTypePopUp() const { return m_v_buttonTypePopUp; }
    NSTextField* codeField() const { return m_v_codeField; }
    NSButton* leadCheck() const { return m_v_leadCheck; }
    NSTextField* leadField() const { return m_v_leadField; }
    NSButton* lagCheck() const { return m_v_lagCheck; }
    NSTextField* lagField() const { return m_v_lagField; }
    NSButton* reactivateCheck() const { return m_v_reactivateCheck; }
    NSTextField* labelField() const { return m_v_labelField; }
    NSTextField* groupField() const { return m_v_groupField; }
    HotkeyControl_XB* hotkeyControl() const { return m_hotkeyControl; }
    NSColorWell* bgColorPicker() const { return m_v_bgColorPicker; }
    NSColorWell* borderColorPicker() const { return m_v_borderColorPicker; }
    NSSlider* transparencySlider() const { return m_v_transparencySlider; }
    // The Alternate Names tab: the names of the selection (one per line, children indented).
    NSTextField* renamesField() const { return m_v_renamesField; }
    NSButton* saveRenamesButton() const { return m_v_saveRenamesButton; }
    NSButton* loadRenamesButton() const { return m_v_loadRenamesButton; }
    // The Script tab: the script of the one selected button in the script text view (which also
    // highlights the first error of its last run), and the first error of its text.
    NSTextView_script_WX* scriptView() const { return m_v_scriptView; }
    NSTextField* scriptErrorField() const { return m_v_scriptErrorField; }
    // The Script tab's pull-downs: the first item is the title; choosing another inserts its text.
    NSPopUpButton* exampleScriptsPopUp() const { return m_exampleScriptsPopUpButton; }
    NSPopUpButton* insertCommandPopUp() const { return m_insertCommandPopUpButton; }
    // The examples of the property list (root: an array of [English description, script] arrays),
    // titles translated; malformed entries are left out with a warning, and a list that is missing,
    // unreadable or gives no example gives the two built-in ones.
    static std::vector<CodeButtonScriptExample_XB> f_scriptExamplesFromData(CFDataRef data);
    // The examples of the bundle's "code_window_script_examples.plist" (in its scripts folder).
    static std::vector<CodeButtonScriptExample_XB> f_scriptExamples(NSBundle* bundle);
    // Actions of the pull-downs: the example joins the last selected button's script on a new
    // line; the command's format goes in at the script view's insertion point.
    void f_insertExampleScript(NSObject* sender);
    void f_insertCommand(NSObject* sender);
    // The options page shown for the selection's type; null when none shows.
    NSView* shownTypePage() const;

private:
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                        void* context) override;
    void prv_startObservingSelection();
    void prv_stopObservingSelection();
    void prv_updateForSelection();
    void prv_showPageForType(CFTypeRef type);
    void prv_updateTextPositionControl(CFArrayRef selected);
    void prv_showFontPanelForKeyPath(CFStringRef keyPath);
    void prv_setTabViewHeight(CGFloat height);
    // The controls are bound to this object's keys: the buttons' property names.
    void prv_bind(NSView* control, CFStringRef binding, const char* key, CFDictionaryRef options = nullptr);

    NSView* prv_makeBehaviourSection();
    NSView* prv_makeCodePage(CGFloat width);
    NSView* prv_makeLabelPage(CGFloat width);
    NSView* prv_makeNamePage(CGFloat width, NSTextField** field, const char* label, NSPopUpButton** actionPopUp);
    NSView* prv_makeLinksSection();
    NSView* prv_makeAppearanceSection();
    NSView* prv_makeScriptSection();
    void prv_fillScriptPullDowns();
    NSView* prv_makeRenamesSection();
    // The script view follows the selection: editable with the script of one selected button.
    void prv_showScriptOfSelection();
    // An edit of the script view: the button's script takes the text, which the view checks once
    // typing pauses.
    void prv_scriptTextChanged();
    void prv_showScriptErrors();
    KQTab* prv_makeTab(const char* iconName, const char* tooltip, const char* autosaveName,
                       std::vector<std::pair<const char*, NSView*>> sections);

    CodeAreaControl_XB* m_delegate = nullptr;
    LinkHighlightingButton_XB* m_showLinksButtons[3] = {};
    LinkEditingPopUpButton_XB* m_createLinkPopUps[3] = {};
    CFRef<NSArrayController*> m_buttonArrayController;
    CFRef<NSObject*> m_selection;   // what the controls are bound to
    CFRef<CodeWindowHotkeyValidator_XB*> m_hotkeyValidator;
    CFRef<KQTabView*> m_tabView;
    float m_fixedWidth = 0;
    NSInteger m_windowLevel = KQInspectorWindow::defaultWindowLevel();
    bool m_observingSelection = false;
    NSTextView_script_WX* m_v_scriptView = nullptr;
    NSTextField* m_v_scriptErrorField = nullptr;
    NSButton* m_v_saveRenamesButton = nullptr;
    NSButton* m_v_loadRenamesButton = nullptr;
    FileNSPopUpButton_XB* m_v_renamesAutoloadFilePopUp = nullptr;
    NSTextField* m_v_renamesField = nullptr;
    CFRef<script_data_WX*> m_shownScript;
    NSPopUpButton* m_exampleScriptsPopUpButton = nullptr;
    NSPopUpButton* m_insertCommandPopUpButton = nullptr;
    std::vector<CFRef<CFStringRef>> m_exampleScripts;   // by item, from item 1
    std::vector<CFRef<CFStringRef>> m_commandFormats;   // by item, from item 1

    // Behaviour section.
    NSPopUpButton* m_v_buttonTypePopUp = nullptr;
    std::vector<std::pair<SInt32, NSView*>> m_typePages;   // by button type
    NSTextField* m_v_codeField = nullptr;
    NSButton* m_v_leadCheck = nullptr;
    NSTextField* m_v_leadField = nullptr;
    NSButton* m_v_lagCheck = nullptr;
    NSTextField* m_v_lagField = nullptr;
    NSButton* m_v_reactivateCheck = nullptr;
    NSTextField* m_v_labelField = nullptr;
    NSTextField* m_v_groupField = nullptr;
    HotkeyControl_XB* m_hotkeyControl = nullptr;
    PositionControl_XB* m_textPositionControl = nullptr;
    // Appearance section.
    NSColorWell* m_v_bgColorPicker = nullptr;
    NSColorWell* m_v_borderColorPicker = nullptr;
    NSSlider* m_v_transparencySlider = nullptr;
};
