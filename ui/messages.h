// Message windows to the user, as far as other subsystems use them so far. They are shown through
// the prompt service (platform/appkit/prompt.h) with one button, "OK", and return once the user
// has dismissed them. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/types.h"

// The message slots: the next byte-string message replaces its marks "**1**" and "**2**" with
// their texts and then empties both.
extern Str255 g_Msg_REPLACE_1;
extern Str255 g_Msg_REPLACE_2;

// Translates the English text into the interface language, fills in the slots and shows it. 0.
SInt32 Msg(ConstStr255Param english);
// Shows the text as it is, untranslated. 0.
SInt32 Msg(CFStringRef text);
