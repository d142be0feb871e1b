// The document of a drawing that lives on its own, outside any movie: it holds one drawing and
// shows it in one drawing window (drawing_window.h), which closes the document when it closes.
// Reading and writing drawing files are not built: the document is made in memory only. Main thread
// only.
#pragma once

#include "drawing/kq_drawing.h"
#include "platform/appkit/document.h"

class KQDrawingWindowController;

// The type name of drawing documents.
extern const CFStringRef KQDrawingDocumentType;

class KQDrawingDocument : public NSDocument {
public:
    // A new document (one reference, owned by the caller) with a new drawing of 600 × 480.
    KQDrawingDocument();
    ~KQDrawingDocument() override;

    // The document's drawing; never null. Not owned by the caller.
    KQDrawing* drawing() const { return drawing_.get(); }
    // The last of the document's window controllers when it is a drawing window controller; null
    // when there is none or the last is of another kind.
    KQDrawingWindowController* drawingWindowController() const;
    // Adds one new drawing window controller.
    void makeWindowControllers() override;

private:
    CFRef<KQDrawing*> drawing_;
};
