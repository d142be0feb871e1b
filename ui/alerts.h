// Message alerts: a text shown through the prompt service (platform/appkit/prompt.h) with the
// buttons of its kind, answered by the number of the button chosen.
//
// - Kinds: kMsgKindYesNo gives Yes and No, kMsgKindYesNoCancel Yes, No and Cancel, any other kind
//   OK. The first button is the default.
// - Button titles: the caller's titles for the next message (g_1st_Msg_button_str and the
//   following ones, in the interface language's encoding) where they are not empty, else "Yes",
//   "No", "Cancel" and "OK"; every title is translated. Every message shown empties all three.
// - Inserts: "**1**" and "**2**" (also written with full-width asterisks and digits) become the
//   texts of the message slots g_Msg_REPLACE_1 and g_Msg_REPLACE_2 (ui/messages.h); a mark whose
//   slot is empty stays. Every message shown empties both slots. The text itself is shown as
//   given: callers translate it first.
// Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/types.h"

enum : SInt32 {
    kMsgKindYesNo = 536,
    kMsgKindYesNoCancel = 548,
};

extern Str255 g_1st_Msg_button_str;
extern Str255 g_2nd_Msg_button_str;
extern Str255 g_3rd_Msg_button_str;

// 1, 2 or 3 for the first, second or third button; -1 for any other answer, and -1 without showing
// anything (or consuming slots and titles) for a null or empty text.
SInt32 Msg_cf(CFStringRef text);
SInt32 Msg_cf(SInt32 kind, CFStringRef text);
