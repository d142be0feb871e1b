// New empty movie packages: a package folder that holds an empty reference movie (320 by 240), a
// timeline file linked to it and an empty "MOVIE DATA folder", its files named after the folder
// without its extension; made at a place and name the user chooses in a save panel, and opened in
// a timeline window. Main thread.
#pragma once

#include "platform/cf/url.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

class NSWindow;

// One-shot: while set, a new package's timeline gets no movie. The save panel below sets it for
// one creation and clears it whatever happens.
extern SInt32 TIMELINE__g_dont_link_timeline_with_movie_when_creating_package;
// The last state of the save panel's "don't create movie" box (mode 4002); 0 at start.
extern SInt32 NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_;

// The save panel mode that adds the "don't create movie" box.
constexpr long kEmptyPackageWithMovieChoice = 4002;

// Fills the existing package folder with the empty movie (unless the one-shot setting is on), the
// timeline file and "MOVIE DATA folder", then opens the timeline with its movie in a window (shown
// when show is set): window, *cocoaWindow and *movieFile (each may be null but window) receive it.
// 0; -1 when the package does not exist or its contents cannot be written (what was written is
// removed again) or no timeline window opens. The one-shot setting is cleared on success.
SInt32 PACKAGE__Create_EMPTY_Movie_and_Linked_Time_Line_Window_inside_EXISTING_package__904(
    const FSRef* package, WindowRef& window, FSRef* movieFile, long show, NSWindow** cocoaWindow);

// Asks in a save panel for the new package's place and name (name + "." + extension offered, made
// unique in the folder last used by the panels; extension null: "WQpkg"), then makes the package
// whole there: it is built beside its place and moved there only when complete, replacing an item
// the user chose to replace. The package's file URL (the caller releases it) with out_window its
// timeline window (null when none opened); null, with nothing made, when the panel was cancelled,
// the name lacks the extension ("Incorrect file extension." is told) or the package could not be
// made (told). The panel's folder is remembered for the next offer.
CFURLRef PACKAGE__Create_Empty_package_on_Disk_1009(CFStringRef name, WindowRef& out_window, long mode,
                                                   CFStringRef extension);
