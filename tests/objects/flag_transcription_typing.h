// Typing into the live transcription window a flag opened, then closing it.
#pragma once

#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"

// Finds the window titled with the flag's name, sets its text and closes it; false when there is
// no such window or it has no text view.
inline bool typeIntoFlagTranscriptionWindow(const char* title, CFStringRef text)
{
    NSWindow* transcription = nullptr;
    for (NSWindow* window : NSWindow::windows())
        if (window->title() && CFStringToUTF8(window->title()) == title)
            transcription = window;
    if (!transcription)
        return false;
    NSTextView* textView = nullptr;
    for (NSView* view : NSWindow_contentView(transcription)->subviews())
        if ((textView = dynamic_cast<NSTextView*>(view)))
            break;
    if (!textView)
        return false;
    textView->setString(text);
    transcription->close();
    return true;
}
