// The drawing window: shows the drawing of a drawing document (drawing_document.h) in a drawing
// view that fills the window. The window's content always has the drawing's size: a new size of
// the drawing moves the window's bottom edge and right edge (the top-left corner stays), resizing
// the window resizes the drawing (never below 100 x 20), and while the drawing keeps its aspect
// ratio the window keeps the drawing's proportions. The toolbar ("drawingWindow.toolbar") makes a
// movie of the drawing on a thread of its own (drawing_movie_maker.h) behind a progress sheet with
// Cancel and opens it in a movie window, prints the drawing, and shows the tool palette (whose tool
// kit the view uses), the inspector and the settings sheet (size presets and the aspect flag), sends
// the drawing to a movie organiser, and
// shows and edits the drawing's duration (empty: unlimited). Option-Shift-D or Option-Shift-S anywhere in
// the window toggles the tool palette. Closing the window closes the document. Main thread only.
#pragma once

#include "drawing/drawing_fields.h"
#include "drawing/drawing_movie_maker.h"
#include "drawing/drawing_view.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/toolbar.h"
#include "ui/windows/window_bases.h"

#include <memory>

class KQDrawingDocument;
class KQDrawingInspectorHost;
class ProgressWindowController_XB;

class KQDrawingWindow : public KQWindow {
public:
    using KQWindow::KQWindow;
    void sendEvent(const NSEvent* event) override;
    // A key-down with Option and Shift held whose key is "d" or "s" toggles the tool palette
    // through the application's delegate: true, the event consumed.
    bool interceptOptionShiftKeyCombo(const NSEvent* event);
};

class KQDrawingWindowController : public KQWindowController,
                                  public NSKeyValueObserver,
                                  public KQDrawingMovieMakerThreadDelegate {
public:
    // Makes its window (300 x 300 content, centred on the screen) with the drawing view and toolbar.
    KQDrawingWindowController();
    ~KQDrawingWindowController() override;

    // A document that is not a drawing document is an assertion failure and changes nothing;
    // otherwise the view shows the document's drawing and the window takes its size and proportions.
    void setDocument(NSDocument* document) override;
    // The document when it is a drawing document, else null.
    KQDrawingDocument* drawingDocument() const;
    KQDrawingView* drawingView() const { return view_.get(); }
    NSToolbar* toolbar() const { return toolbar_.get(); }
    KQDrawingWindowDurationToolbarItem* durationItem() const { return durationItem_.get(); }
    // The movie being made; null when none.
    KQDrawingMovieMakerThread* movieMakerThread() const { return movieMakerThread_.get(); }
    ProgressWindowController_XB* progressWindowController() const { return progress_.get(); }

    // The window's content becomes the drawing's size; its left and top edges stay.
    void resizeWindowToFitDrawingSize();
    // The window keeps the drawing's proportions while the drawing asks for it.
    void setWindowAspectRatio();
    // The drawing takes the view's size (unless the window is being fitted to the drawing).
    void contentViewFrameDidChange();

    // Toolbar actions: "makeMovie:", "cancelMakingMovie:", "print:", "showDrawingToolbar:",
    // "showInspector:", "showSettings:".
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    void makeMovie();
    // A drawing row with the drawing's picture and a copy of it in the front movie organiser.
    void sendToOrganiser();
    // The focused cell of the front sorter becomes an image cell with the drawing's picture and a
    // copy of it; without a sorter or a focused cell, an alert sheet says which.
    void sendToSorter();
    // The shared tool palette, placed inside the drawing view and shown.
    void showDrawingToolbar();
    void cancelMakingMovie();
    // Ends text editing in the view; false (with a beep) when it cannot.
    bool commitTextEditing();

    void movieMakerThread_changedPercentComplete(KQDrawingMovieMakerThread* thread, double fraction) override;
    void movieMakerThreadDidFinish(KQDrawingMovieMakerThread* thread) override;
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                        void* context) override;
    bool releasesSelfWhenWindowCloses() const override { return false; }

private:
    void makeToolbarItems();
    void observeDrawing(KQDrawing* drawing);
    void stopObservingDrawing();
    void showSettings();
    void endProgressSheet();

    CFRef<KQDrawingView*> view_;
    CFRef<KQDrawingInspectorHost*> inspectorHost_;
    CFRef<NSToolbar*> toolbar_;
    CFRef<KQDrawingWindowDurationToolbarItem*> durationItem_;
    CFRef<KQDrawing*> observedDrawing_;
    CFRef<KQDrawingMovieMakerThread*> movieMakerThread_;
    CFRef<ProgressWindowController_XB*> progress_;
    NSNotificationCenter::Token frameObserver_ = 0;
    NSNotificationCenter::Token keyObserver_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The drawing's proportions kept while the window is resized; zero when free.
    NSSize aspectRatio_{0, 0};
    bool isAnimating_ = false;
};

// The first window, front to back among the shown windows, whose controller is a drawing window
// controller; null when none.
NSWindow* getFrontDrawingWindow();
