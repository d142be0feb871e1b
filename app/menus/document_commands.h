// The commands that act on the document of the key window (platform/appkit/services/document.h): Save,
// Save as, Close window, and Undo and Redo of a drawing window and of a code window being edited;
// and opening the files and new documents of the document classes registered with the document
// controller (code windows). Main thread only.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/url.h"

#include <string_view>

// Registers the document classes with the document controller (once).
void KQRegisterDocumentTypes();

// Runs the menu action on the key window's document: "saveDocument:", "saveDocumentAs:" (also for a
// matrix window, whose matrix is saved), which first stop the movies as every save does, and
// "kqUndo:" and "kqRedo:" on the undo manager of a drawing document or of a code window document
// whose window is not coding; "kqCut:", "kqCopy:", "kqPaste:" and "kqSelectAll:" go, with the sender, to the button
// area of such a window (a beep when the area cannot do it now), or to the drawing view that has the
// keyboard in a drawing document's window; "printDocument:" prints a drawing document. A key window
// without a document takes "kqCut:", "kqCopy:" and "kqPaste:" in its responder chain when
// EVENTS_COCOA__do_CUT_COPY_PASTE_using_first_responser_for_this_Window says so. False when the
// key window has no such document or responder chain or the action is another.
bool KQPerformDocumentAction(std::string_view action, NSObject* sender = nullptr);
// The Close window command (English item title) on the key window of a document: the save
// question first when it closes the document. False for another command or window.
bool KQPerformDocumentCommand(CFStringRef englishItem);

// The review of unsaved documents at quit: the open documents are closed in order of opening, each
// edited one shown and asked its own save question first; false at the first one that may not
// close (cancelled, or its save failed), which refuses the quit.
bool KQReviewUnsavedDocuments();

// Opens the file when a registered document class takes its extension: true when it did (a failure
// told to the user included), false when the file is none of theirs.
bool KQOpenRegisteredDocument(CFURLRef url);

// A new untitled code window with its window.
void KQOpenUntitledCodeWindowDocument();
// A new untitled drawing document, shown.
void KQOpenUntitledDrawingDocument();
