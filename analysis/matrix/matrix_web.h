// Functions of the matrix module around its web publications. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/url.h"

#include <functional>

// The movies folder of a page: its file name up to the last "." (a leading "." stays) and
// "_Movies", beside the page. Null for a URL without a name.
CFStringRef MATRIX__create_movies_folder_name(CFURLRef page_url);
CFURLRef MATRIX__create_movies_folder_url(CFURLRef page_url);
// A heading for a phone page: the name broken into lines of at most line_length characters (at the
// last U+25B6, else the last white space, else after line_length), each escaped, joined by "<br>".
CFStringRef MATRIX__create_phone_title(CFStringRef name, CFIndex line_length);

// Whether capture is behind live (analysisServices().captureBehindLive): continuous publications
// wait until it catches up.
bool MATRIX__capture_is_behind_live();
// Ends the publications whose movies the export list shows over: every matrix waiting on a finished,
// failed or cancelled export hears of it (installed once at start-up).
void MATRIX__observe_export_list();
