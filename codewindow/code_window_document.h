// The document behind one code window: the ordered buttons and the links, the window settings
// saved with them, the selection, reading and writing code window files (document_data.h), undo
// of the edits made through key-value coding, and the change count.
//
// - Lists: every edit goes through insertObject/removeObject (the button area's array controllers
//   reach them through the list keys "p_codeButtons" and "p_codeButtonLinks", whose setters turn a
//   new array into those inserts and removes). Each registers the opposite edit as its undo, so
//   undoing registers the redo. A read-only document refuses list edits, except button edits
//   while scriptExecution is on.
// - The document observes each of its buttons: "p_frame" and "p_backgroundCGImage" for undo (the
//   action sets the old value back), the other stored properties for the change count. A change of
//   the alternate names of a button that loads them from their file does not count; the frame and
//   the image count through their undo actions.
// - Reading takes the type "Code window 2"; a damaged file gives the error "Failed to open file"
//   and no document; the undo manager is emptied after reading. A read-only document keeps the
//   bytes it read and writes them back unchanged; it never reports itself edited.
// - Saving with the panel offers to save a read-only copy; a writable document saved that way
//   stays the writable document at its own file.
// Main thread only.
#pragma once

#include "codewindow/document_data.h"
#include "platform/appkit/color.h"
#include "platform/appkit/services/document.h"
#include "platform/appkit/services/index_set.h"
#include "platform/appkit/services/key_value_observing.h"

class Code_Input_class__;
class CodeWindowController_XB;
class CodeWindowSavePanelAccessoryViewController_XB;

extern const CFStringRef CODE_WINDOW_DOCUMENT_2_DATA_TYPE_XB;          // "Code window 2"
extern const CFStringRef CODE_WINDOW_DOCUMENT_LEGACY_DATA_TYPE_XB;     // "code input"
extern const CFStringRef CODE_WINDOW_DOCUMENT_LEGACY_FILE_EXTENSION_XB; // "CWcode"
extern const CFStringRef CODE_WINDOW_DOCUMENT_2_FILE_EXTENSION_GZ;     // "CWcode2GZ"
extern const CFStringRef CODE_WINDOW_DOCUMENT_2_FILE_EXTENSION_ZB;     // "CWcode2ZB"
extern const CFStringRef CODE_WINDOW_DOCUMENT_2_FILE_EXTENSION_WQ;     // "CWcode2WQ"

class CodeWindowDocument_XB : public NSDocument, public NSKeyValueObserver {
public:
    // A new untitled document with the defaults (the creator holds one reference).
    CodeWindowDocument_XB();
    ~CodeWindowDocument_XB() override;
    CFTypeID typeID() const override;
    const NSKeyValueKeys& keyValueKeys() const override;

    // Registers the class with the document controller: "Code window 2" for the three code window
    // extensions and "code input" for the legacy one. Once; later calls do nothing.
    static void registerDocumentTypes();

    // Buttons: arrays of CWButton and CWLink, never null; not owned by the caller.
    CFArrayRef p_codeButtons() const { return m_codeButtons.get(); }
    // Turns the difference into inserts and removes.
    void setP_codeButtons(CFArrayRef buttons);
    NSUInteger countOfP_codeButtons() const;
    CWButton* objectInP_codeButtonsAtIndex(NSUInteger index) const;
    // New arrays, released by the caller.
    CFArrayRef p_codeButtonsAtIndexes(NSIndexSet* indexes) const;
    CFArrayRef copyP_codeButtonsInRange(CFRange range) const;
    void insertObject_inP_codeButtonsAtIndex(CWButton* button, NSUInteger index);
    void removeObjectFromP_codeButtonsAtIndex(NSUInteger index);

    CFArrayRef p_codeButtonLinks() const { return m_codeButtonLinks.get(); }
    void setP_codeButtonLinks(CFArrayRef links);
    NSUInteger countOfP_codeButtonLinks() const;
    CWLink* objectInP_codeButtonLinksAtIndex(NSUInteger index) const;
    CFArrayRef p_codeButtonLinksAtIndexes(NSIndexSet* indexes) const;
    CFArrayRef copyP_codeButtonLinksInRange(CFRange range) const;
    void insertObject_inP_codeButtonLinksAtIndex(CWLink* link, NSUInteger index);
    void removeObjectFromP_codeButtonLinksAtIndex(NSUInteger index);

    // The buttons with that identifier, in list order (a new array, released by the caller); null
    // without an identifier.
    CFArrayRef f_codeButtonsWithIdentifier(CFStringRef identifier) const;

    // Selection; null when none. Not owned by the caller.
    NSIndexSet* p_selectedButtons() const { return m_selectedButtons.get(); }
    void setP_selectedButtons(NSIndexSet* indexes);
    NSIndexSet* p_selectedButtonLinks() const { return m_selectedButtonLinks.get(); }
    void setP_selectedButtonLinks(NSIndexSet* indexes);

    // Window settings.
    CGRect p_rememberedWindowFrame() const { return m_rememberedWindowFrame; }
    void setP_rememberedWindowFrame(CGRect frame);
    float p_windowOpacity() const { return m_windowOpacity; }
    void setP_windowOpacity(float opacity);
    CWLinkVisibility p_linkVisibilityMode() const { return m_linkVisibilityMode; }
    void setP_linkVisibilityMode(CWLinkVisibility mode);
    double p_defaultLeadTime() const { return m_defaultLeadTime; }
    void setP_defaultLeadTime(double seconds);
    bool mergeInstancesDuringCoding() const { return m_mergeInstancesDuringCoding; }
    void setMergeInstancesDuringCoding(bool merge);
    // Not owned by the caller; never null.
    NSColor* backgroundColor() const { return m_backgroundColor.get(); }
    void setBackgroundColor(NSColor* color);
    // Not owned by the caller; null when none.
    CGImageRef backgroundImage() const { return m_backgroundImage.get(); }
    void setBackgroundImage(CGImageRef image);
    CWImageFillType backgroundImageFillType() const { return m_backgroundImageFillType; }
    void setBackgroundImageFillType(CWImageFillType type);
    bool showIPadGuides() const { return m_showIPadGuides; }
    void setShowIPadGuides(bool show);
    bool p_isReadOnly() const { return m_isReadOnly; }
    bool scriptExecution() const { return _scriptExecution; }
    void setScriptExecution(bool on);
    bool gainFocus() const { return _gainFocus; }
    void setGainFocus(bool gain);

    // Whether the scripts of its buttons may run: a document made here may run them; one read
    // from a file whose buttons hold scripts may run them once the analyst has agreed. Asks nothing,
    // so that a run during coding never stops it with a question.
    bool scriptsMayRun() const;
    // Asks the analyst, once per reading of the file, whether the scripts of a document read from a
    // file may run, when one of its buttons holds a script; the window asks as it opens and as it
    // enters a coding mode. The answer as scriptsMayRun gives it.
    bool askWhetherScriptsMayRun();

    // The window controller (held in the document's window controllers). Null until made and once
    // it has left the document.
    CodeWindowController_XB* p_windowController() const;
    void setP_windowController(CodeWindowController_XB* controller);

    // NSDocument.
    bool hasUndoManager() const override { return true; }
    bool isDocumentEdited() const override;
    bool readFromURL_ofType_error(CFURLRef url, CFStringRef typeName, CFErrorRef* error) override;
    bool readFromData_ofType_error(CFDataRef data, CFStringRef typeName, CFErrorRef* error) override;
    CFDataRef dataOfType_error(CFStringRef typeName, CFErrorRef* error) override;
    bool saveToURL_ofType_forSaveOperation(CFURLRef url, CFStringRef typeName, NSSaveOperationType operation) override;
    bool prepareSavePanel(platform::SavePanelRequest& request) override;
    void savePanelDidAnswer(const platform::SavePanelAnswer& answer) override;
    void makeWindowControllers() override;

    // Takes the buttons and links of a legacy code window: read-only and earlier file bytes are
    // dropped, and the document has the type "Code window 2" and no file, so it is saved under a
    // new name. Whether the conversion worked (the error is not filled).
    bool f_loadFromLegacyCodeWindow(const Code_Input_class__* window, CFErrorRef* error);

    // Sets the default lead time to 0 for "p_defaultLeadTime"; false for any other key.
    bool setNilValueForKey(CFStringRef key);

    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                        void* context) override;

private:
    bool mayEditButtons() const;
    bool mayEditLinks() const;
    void registerListUndo(CFStringRef key, NSObject* object, NSUInteger index, bool insertOnUndo);
    void replaceList(CFStringRef key, CFArrayRef wanted);
    void loadFromDocument(CWDocument* doc);
    CWDocument* createDocumentData() const;
    void startObservingButton(CWButton* button);
    void stopObservingButton(CWButton* button);
    void stopObservingAllButtons();
    void registerSetBack(CWButton* button, CFStringRef keyPath, CFTypeRef oldValue);

    CFRef<CFMutableArrayRef> m_codeButtons;
    CFRef<CFMutableArrayRef> m_codeButtonLinks;
    CFRef<NSIndexSet*> m_selectedButtons;
    CFRef<NSIndexSet*> m_selectedButtonLinks;
    CGRect m_rememberedWindowFrame{};
    float m_windowOpacity = 1;
    CWLinkVisibility m_linkVisibilityMode = CWLinkVisibility_Below;
    double m_defaultLeadTime = 0;
    CodeWindowController_XB* m_windowController = nullptr;
    bool m_isReadOnly = false;
    CFRef<CodeWindowSavePanelAccessoryViewController_XB*> m_savePanelAccessoryView;
    bool m_saveAsReadOnlyCopy = false;
    CFRef<CFDataRef> m_fileDataOnLoad;
    bool m_mergeInstancesDuringCoding = false;
    CFRef<NSColor*> m_backgroundColor;
    CFRef<CGImageRef> m_backgroundImage;
    CWImageFillType m_backgroundImageFillType = CWImageFillType_Fit;
    bool m_showIPadGuides = false;
    bool _scriptExecution = false;
    enum class ScriptConsent { given, unasked, refused };
    ScriptConsent m_scriptConsent = ScriptConsent::given;
    bool _gainFocus = true;
};
