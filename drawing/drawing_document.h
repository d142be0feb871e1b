// The document of a drawing that lives on its own, outside any movie: it holds one drawing, shows
// it in one drawing window (drawing_window.h), which closes the document when it closes, and keeps
// it in a file: the keyed archive of the drawing as root object (type "KQDrawingDocumentType",
// extension "qmdrawing"). Reading accepts only a drawing: anything else, damaged data or an empty
// file is "Unrecognised file format" (the archive's reason as its detail) and leaves the
// document's drawing as it was. Changing the drawing's size, aspect flag or duration marks the document edited, as
// every undoable edit does through the document's undo manager. Printing puts the picture of the
// drawing on one page, scaled to fill the page. Main thread only.
#pragma once

#include "drawing/kq_drawing.h"
#include "platform/appkit/services/document.h"
#include "platform/appkit/services/key_value_observing.h"

class KQDrawingWindowController;

// The type name of drawing documents.
extern const CFStringRef KQDrawingDocumentType;

class KQDrawingDocument : public NSDocument, public NSKeyValueObserver {
public:
    // A new document (one reference, owned by the caller) with a new drawing of the class defaults.
    KQDrawingDocument();
    ~KQDrawingDocument() override;

    // A new untitled document (the caller holds the reference) whose drawing takes the current size
    // of the front movie window's movie, when there is one; null, reported, off the main thread.
    static KQDrawingDocument* initWithType_error(CFStringRef typeName, CFErrorRef* error);
    // Registers the document type with the shared document controller; once.
    static void registerDocumentType();

    // The document's drawing; never null. Not owned by the caller.
    KQDrawing* drawing() const { return drawing_.get(); }
    // The last of the document's window controllers when it is a drawing window controller; null
    // when there is none, and (reported) when the last is of another kind.
    KQDrawingWindowController* drawingWindowController() const;

    bool readFromData_ofType_error(CFDataRef data, CFStringRef typeName, CFErrorRef* error) override;
    CFDataRef dataOfType_error(CFStringRef typeName, CFErrorRef* error) override;
    // Adds one new drawing window controller, with the analytics line of an opened window.
    void makeWindowControllers() override;
    // Shows the windows, and the tool palette inside the last window when it is not visible.
    void showWindows() override;
    // The print dialog, then the drawing on one page; false when cancelled or nothing printed.
    bool printDocument();

    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                        void* context) override;
    CFTypeID typeID() const override;

private:
    void setupDrawing();
    void tearDownDrawing();

    CFRef<KQDrawing*> drawing_;
};
