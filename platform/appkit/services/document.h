// Documents: the model behind one or more windows, kept in a file.
//
// - A document has a file URL (none while untitled), a file type (a type name registered with the
//   document controller, document_controller.h), a display name (the file's name without its
//   extension, or "Untitled", "Untitled 2", … while it has no file) and an undo manager, made on
//   first use when hasUndoManager() answers true.
// - The change count: updateChangeCount(done) counts a change, undone and redone count back and
//   forth, cleared sets it to zero (after reading or saving). The document is edited while the count
//   is not zero. Undo groups closed on the document's undo manager count as done, undo as undone and
//   redo as redone, so that edits with undo need no call of their own. The windows of the
//   document's controllers show whether it is edited (window_edited.h), after every change of the
//   count and as a controller is added.
// - Reading: readFromURL reads the file's bytes (no more than kDocumentMaxFileBytes) and gives them
//   to readFromData, which a subclass overrides. Writing: writeToURL asks dataOfType for the bytes
//   and writes them through a fresh file in the same folder that is renamed over the target, so a
//   failed save leaves the old file as it was. A new file honours the user's umask; a replaced file
//   keeps its permissions.
// - Saving: saveDocument saves to the file URL, or runs the save panel when there is none;
//   saveDocumentAs always runs the panel. prepareSavePanel fills the panel (its one extension and
//   its accessory option); savePanelDidAnswer is told the answer before the save. Failures are
//   shown to the user through the prompt service (platform/appkit/controls/prompt.h) and answered false.
// - Window controllers: the document holds each controller it is given (makeWindowControllers
//   makes them; addWindowController, removeWindowController) and tells it which document it shows.
//   When a controller's window closes, a controller that closes the document closes it; any other
//   leaves the document. shouldCloseWindowController asks the save question first when closing
//   that window closes the document.
// - close() takes the document out of the document controller's list and lets its controllers and
//   their windows go; the document controller's reference is the one that kept it alive.
// Main thread only.
#pragma once

#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/cf/data.h"
#include "platform/cf/error.h"
#include "platform/cf/url.h"

#include <memory>
#include <vector>

class NSWindowController;

// Files larger than this are not read as documents.
inline constexpr CFIndex kDocumentMaxFileBytes = CFIndex(256) * 1024 * 1024;

enum NSDocumentChangeType {
    NSChangeDone = 0,
    NSChangeUndone = 1,
    NSChangeCleared = 2,
    NSChangeRedone = 5,
};

enum NSSaveOperationType {
    NSSaveOperation = 0,     // over the document's file; the document keeps its URL
    NSSaveAsOperation = 1,   // to a new file, which becomes the document's
    NSSaveToOperation = 2,   // a copy; the document keeps its URL and change count
};

class NSDocument : public NSObject, public NSKeyValueCoding {
public:
    NSDocument();
    ~NSDocument() override;
    CFTypeID typeID() const override;
    const NSKeyValueKeys& keyValueKeys() const override;

    // Not owned by the caller; null while untitled.
    CFURLRef fileURL() const { return fileURL_.get(); }
    virtual void setFileURL(CFURLRef url);
    // Not owned by the caller; null until set.
    CFStringRef fileType() const { return fileType_.get(); }
    void setFileType(CFStringRef type);
    // A new string, released by the caller.
    CFStringRef copyDisplayName() const;

    // Undo.
    virtual bool hasUndoManager() const { return true; }
    // Null when the document has none. Not owned by the caller.
    NSUndoManager* undoManager();

    // The change count.
    void updateChangeCount(NSDocumentChangeType change);
    virtual bool isDocumentEdited() const;

    // Reading. error (may be null) receives a new error, released by the caller.
    virtual bool readFromURL_ofType_error(CFURLRef url, CFStringRef typeName, CFErrorRef* error);
    virtual bool readFromData_ofType_error(CFDataRef data, CFStringRef typeName, CFErrorRef* error);

    // Writing. dataOfType answers new bytes (released by the caller) or null with the error.
    virtual CFDataRef dataOfType_error(CFStringRef typeName, CFErrorRef* error);
    virtual bool writeToURL_ofType_error(CFURLRef url, CFStringRef typeName, CFErrorRef* error);
    // Writes the file and, for a save or save as, takes its URL and type and clears the change
    // count.
    virtual bool saveToURL_ofType_forSaveOperation_error(CFURLRef url, CFStringRef typeName,
                                                         NSSaveOperationType operation, CFErrorRef* error);
    // The save that the panel or a save command starts: the one above, a failure shown to the user.
    virtual bool saveToURL_ofType_forSaveOperation(CFURLRef url, CFStringRef typeName, NSSaveOperationType operation);

    // The save commands: true when the document was saved.
    bool saveDocument();
    bool saveDocumentAs();
    // Fills the save panel: the display name and, by default, nothing else. False cancels the save.
    virtual bool prepareSavePanel(platform::SavePanelRequest& request);
    // Told the panel's answer before the save runs (confirmed only).
    virtual void savePanelDidAnswer(const platform::SavePanelAnswer& answer) {}

    // Window controllers.
    virtual void makeWindowControllers() {}
    void addWindowController(NSWindowController* controller);
    void removeWindowController(NSWindowController* controller);
    const std::vector<NSWindowController*>& windowControllers() const { return windowControllers_; }
    // Shows the window of every controller, bringing it to the front.
    virtual void showWindows();

    // Closing. canCloseDocument asks whether to save an edited document (Save, Cancel, Don't
    // Save) and answers false when the user cancels or the save fails.
    bool canCloseDocument();
    // True when the controller's window may close: the save question when closing it closes the
    // document.
    bool shouldCloseWindowController(NSWindowController* controller);
    virtual void close();

    // Shows the error to the user: its description and recovery suggestion.
    static void presentError(CFErrorRef error);
    // A new error of the Cocoa domain with the description and recovery suggestion (either may be
    // null), released by the caller.
    static CFErrorRef createError(CFStringRef description, CFStringRef suggestion);

protected:
    // Hands the new error to the caller's out-parameter, or releases it when there is none.
    static void setError(CFErrorRef* error, CFErrorRef made);

private:
    // Marks the loaded windows of the controllers edited or not, as the document is.
    void showEditedState_() const;
    struct Observers;
    void windowControllerWindowWillClose(NSWindowController* controller);
    bool closesDocument(const NSWindowController* controller) const;

    CFRef<CFURLRef> fileURL_;
    CFRef<CFStringRef> fileType_;
    CFRef<NSUndoManager*> undoManager_;
    long changeCount_ = 0;
    NSInteger untitledNumber_ = 0;
    bool closing_ = false;
    std::vector<NSWindowController*> windowControllers_;
    std::unique_ptr<Observers> observers_;
};
