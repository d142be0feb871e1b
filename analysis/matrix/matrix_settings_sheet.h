// The settings sheet of a matrix window: the title, counting labels or instances, new labels as
// new columns, replacing values, and reloading the labels and rows of the linked timeline. Each
// control acts at once; OK closes the sheet. The last choices of counting and of new columns
// become the defaults of new matrices. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

class MATRIX__View;
class NSWindow;

// Commands of the sheet: the tick boxes 'LABE', 'ADDC' and 'REPC' (with their new state), the
// buttons 'LOAD' (reload and recount), 'RELO' (reload only) and 'ok  '. False for any other.
bool mg_Matrix_SettingsHandler(MATRIX__View& matrix, UInt32 command, bool ticked);
// The title field lost the focus with this text: a non-empty text becomes the title (and the last
// accepted one); an empty one is replaced by the last accepted title. Answers the field's text.
CFStringRef mgTitleEventHandler(MATRIX__View& matrix, CFStringRef text);
