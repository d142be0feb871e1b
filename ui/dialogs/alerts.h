// Message alerts: a text shown as an application-modal alert through the prompt service
// (platform/appkit/controls/prompt.h), answered by the number of the button chosen.
//
// - Kinds: kMsgKindYesNo gives Yes and No, kMsgKindYesNoCancel Yes, No and Cancel, any other kind
//   OK. The first button is the default.
// - Answers: 1, 2 or 3 for the first, second or third button; -1 when nothing was shown (a null
//   text, or an empty one given as a constant string) or the alert answered anything else.
// - Button titles: the caller's titles for the next message (g_1st_Msg_button_str and the
//   following ones, in the interface language's encoding) where they are not empty, else "Yes",
//   "No", "Cancel" and "OK"; every title is translated. Every message shown empties all three.
// - Inserts: before it is shown, the text's marks "**1**" … "**5**" are replaced by the message
//   inserts (ui/dialogs/messages.h), and the byte-string inserts are emptied. The text itself is shown as
//   given: callers translate it first.
// Main thread.
#pragma once

#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

enum : SInt32 {
    kMsgKindYesNo = 536,
    kMsgKindYesNoCancel = 548,
};

extern Str255 g_1st_Msg_button_str;
extern Str255 g_2nd_Msg_button_str;
extern Str255 g_3rd_Msg_button_str;

// A window over which a caller would like the next message; callers set and clear it. The
// toolkit's standard placement is used whatever it holds.
extern WindowRef g_MSG_position_centre_in_this_Window;

// Constant texts: a mutable copy is shown; the caller's string is untouched. -1 for a null or
// empty text, nothing shown and nothing consumed.
SInt32 Msg_cf(CFStringRef text);
SInt32 Msg_cf(SInt32 kind, CFStringRef text);
// Mutable texts: the marks of the caller's string are replaced in place. An empty text shows an
// empty alert; a null text shows nothing, consumes nothing and answers -1.
SInt32 Msg_cf(CFMutableStringRef text);
SInt32 Msg_cf(SInt32 kind, CFMutableStringRef text);

// An alert whose message is the short text and whose informative text the long text ("" for a
// null text), in the style given; the caller shows it through the prompt service.
platform::Alert f_alertWithShortText_longText_style(CFStringRef shortText, CFStringRef longText, platform::AlertStyle style);
