// The drawing window: shows the drawing of a drawing document (drawing_document.h) in a view that
// fills the window, its content the drawing's size, the top-left corner kept when the drawing's
// size is taken. The window is titled, closable, miniaturisable and resizable; closing it closes
// the document. Drawing tools, the toolbar, the inspector and the settings sheet are not built.
// Main thread only.
#pragma once

#include "drawing/drawing_view.h"
#include "ui/window_bases.h"

class KQDrawingDocument;

class KQDrawingWindow : public KQWindow {
public:
    using KQWindow::KQWindow;
};

class KQDrawingWindowController : public KQWindowController {
public:
    // Makes its window (300 × 300, centred on the screen) with the drawing view.
    KQDrawingWindowController();

    // A document that is not a drawing document is an assertion failure and changes nothing;
    // otherwise the view shows the document's drawing and the window takes its size.
    void setDocument(NSDocument* document) override;
    // The document when it is a drawing document, else null.
    KQDrawingDocument* drawingDocument() const;
    KQDrawingView* drawingView() const { return view_; }
    // The window's content becomes the drawing's size; its left and top edges stay.
    void resizeWindowToFitDrawingSize();

    bool releasesSelfWhenWindowCloses() const override { return false; }

private:
    KQDrawingView* view_ = nullptr;   // held by the window's content view
};

// The first window, front to back among the shown windows, whose controller is a drawing window
// controller; null when none.
NSWindow* getFrontDrawingWindow();
