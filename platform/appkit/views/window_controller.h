// Window controllers: an object that manages one window. Made in two steps, as on the platform:
// construct, then initWithWindow (with a window, or null when the window is loaded later).
//
// - The controller holds a reference to its window while it manages it, and closing the window
//   does not release it (the controller does); a window knows its controller (controllerOfWindow),
//   without holding it.
// - window() loads the window on first use: loadWindow() (which a subclass overrides to build its
//   window from its interface description, and which sets it with setWindow), then windowDidLoad().
//
// - A controller that belongs to a document (document.h) knows it without holding it; with
//   shouldCloseDocument its window's closing closes the document. The window's title follows the
//   document's display name: the document asks its controllers to take it again when its file
//   changes.
//
// Main thread only.
#pragma once

#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"

class NSDocument;

class NSWindowController : public NSResponder {
public:
    NSWindowController() = default;
    ~NSWindowController() override;

    // Sets the window without loading anything; answers the controller.
    virtual NSWindowController* initWithWindow(NSWindow* window);

    // The window, loaded first when it is not yet (null when loading makes none).
    NSWindow* window();
    bool isWindowLoaded() const { return window_ != nullptr; }
    // Takes the window (retained; the previous one is released); null lets the window go.
    virtual void setWindow(NSWindow* window);
    // The name of the interface description of the window; none by default.
    virtual CFStringRef windowNibName() const { return nullptr; }
    // Builds the window; nothing by default.
    virtual void loadWindow() {}
    virtual void windowDidLoad() {}
    // Loads the window and brings it to the front as the key window.
    void showWindow();
    // Closes the window when it is loaded.
    void close();

    // The controller that manages the window, or null.
    static NSWindowController* controllerOfWindow(const NSWindow* window);

    CFTypeID typeID() const override;

    // The document, set by the document as it takes the controller; null for none.
    NSDocument* document() const { return document_; }
    virtual void setDocument(NSDocument* document) { document_ = document; }
    bool shouldCloseDocument() const { return shouldCloseDocument_; }
    void setShouldCloseDocument(bool closes) { shouldCloseDocument_ = closes; }
    // Titles the loaded window with the document's display name; nothing without both.
    void synchronizeWindowTitleWithDocumentName();

private:
    NSWindow* window_ = nullptr;
    NSDocument* document_ = nullptr;
    bool shouldCloseDocument_ = false;
    bool loading_ = false;
};
