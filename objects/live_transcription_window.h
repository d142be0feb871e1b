// The live transcription window of a code button: a small floating text window, its frame kept
// per button, whose text goes where its context says: to the button's active code (a CWButton) or,
// once the code has made its instance, to that instance (a KQTimelinePersistentInstance). Closing
// the window tells its owner, who takes the text. Main thread only.
#pragma once

#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/window.h"

#include <functional>

class KQLiveTranscriptionWindow : public NSWindowDelegate {
public:
    // A new hidden window titled as given, one level above the level; closing it calls willClose
    // and then the window is released.
    KQLiveTranscriptionWindow(CFStringRef locationId, CFStringRef title, NSInteger level,
                              std::function<void(KQLiveTranscriptionWindow*)> willClose);
    ~KQLiveTranscriptionWindow() override;
    KQLiveTranscriptionWindow(const KQLiveTranscriptionWindow&) = delete;
    KQLiveTranscriptionWindow& operator=(const KQLiveTranscriptionWindow&) = delete;

    CFTypeRef context() const { return context_.get(); }
    void setContext(CFTypeRef context) { context_ = CFRef<CFTypeRef>::retain(context); }
    // The text without tabs, carriage returns and line feeds.
    CFRef<CFStringRef> liveTranscription() const;
    NSTextView* textView() const { return text_; }
    NSWindow* window() const { return window_; }
    void setLevel(NSInteger codeWindowLevel);
    // Front and key, after the current event; shown the first time without a frame remembered for
    // its button, it is placed clear of the code buttons.
    void showSoon();
    // Closes the window (its owner hears of it first).
    void close();

    void windowWillClose(NSWindow* window) override;

private:
    NSWindow* window_ = nullptr;
    NSTextView* text_ = nullptr;
    CFRef<CFTypeRef> context_;
    std::function<void(KQLiveTranscriptionWindow*)> willClose_;
    bool closing_ = false;
    bool placeClearOfCodeButtons_ = false;
};
