// Opening a document that reaches the program from disk (the open panel, the start window, the
// command line, recent items): its type and creator codes and its extension decide what it is.
// Timeline files (the program's creator code, or "QDRN", "ZARE", "YLWQ", "YLZB", with a timeline
// type; or the extension "TLcodes" or "cd" in any case) open with their movie in new windows; matrix
// files (extension "GZmatx" in any case) in new matrix windows; XML edit lists (extension "xml" in
// any case) are imported into new timeline windows; movie packages open as their timeline with
// its movie, or offer their timelines in a window when they hold several; every other file
// is offered to the movie display, which tells the user when it is no movie. A file that a timeline or
// movie organiser window already shows brings that window to the front instead. Main thread.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/url.h"
#include "platform/toolbox/files.h"
#include "platform/cf/types.h"

#include <string>
#include <vector>

// What a file from disk is, by its type and creator codes and its extension, tried in this order:
// matrix ("GZmatx", any case); activity log ("ActivityLog" or "ActivityLogger2", any case: written
// again beside itself as readable text, ".txt" added); multi-cell package (the package or a file directly inside it);
// timeline; shared capture timeline ("TLshare", any case); movie package; XML edit list ("xml", any
// case); legacy code window (an own creator with type "INPU", "INP4", "INP5" or "INP6", or a code
// window extension); movie organiser (own creator and type "mOrg", or "GZmOrg"); text (own creator
// and type "Stxt", or "GZtxt"); anything else is offered as a movie.
enum class DiskDocumentKind {
    matrix, activityLog, multiCell, timeline, share, moviePackage, xmlEditList, codeInput, organiser, text, movie
};
DiskDocumentKind Disk_Document_Kind(const FSRef* file);

// Opens the file as its kind says (a timeline file whose folder lists the packages of a stacked
// share, and a package holding one, reopens as that share); with activity logging on, "Open file: " and its path, then
// "open file - finish up", are logged. alreadyOpen is set to 1 when a window already showed it, else 0. A file that
// does not exist opens nothing. Always 0.
SInt32 Open_File_From_Disk(const FSRef* file, SInt32& alreadyOpen);

// The generic open dialog: every movie stopped, an older open dialog with the title translated
// (hidden files shown while Option is held), of dialog kind 5 when kind is 5 and ordinary
// otherwise; the chosen file's spec in fss (when given) and, unless dontOpen, the file opened as
// from disk, "Error opening file." when it cannot be; then pending events are handled. 0; nothing
// when cancelled.
SInt32 NAVIGATION_SERVICES__Open_Get_FSSpec(FSSpec* fss, long kind, ConstStr255Param title, SInt32 dontOpen);
// The developer command "Test choose file": NAVIGATION_SERVICES__Open_Get_FSSpec titled so. 0.
SInt32 Test_Choose_File_NavSer();

// The open dialog's format menu, translated: first the documents opened by their kind, then the
// imports. With an import picked (g_format_menuName_Nav_Serv holds its name), a file of no other
// kind goes to that importer instead of the movie display.
std::vector<std::string> Open_Dialog_Formats();

// Whether the file is a timeline file by its codes or its extension.
bool Is_Timeline_File(const FSRef* file);

// The first timeline window whose document lies exactly at the URL's path; null for a null URL or
// when none does.
NSWindow* get_timeline_already_open_at_this_NSURL(CFURLRef url);
