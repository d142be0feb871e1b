// Message boxes over the translation lookup (core/text/translation.h): texts translated into the
// interface language and asked through Msg_cf (ui/dialogs/alerts.h). Main thread.
#pragma once

#include "core/text/translation.h"

// Message boxes: the length-prefixed text (system encoding) translated, with the message inserts
// replaced, shown with OK: 0.
SInt32 MSG_trans(ConstStr255Param english);
SInt32 Msg__(ConstStr255Param english);
// Yes/No: 1 Yes, 2 No; Yes/No/Cancel: 3 Cancel as well; -1 for an empty text, 0 when no text could be made.
SInt32 MSG_YES_NO_trans(ConstStr255Param english);
SInt32 MSG_YES_NO_CANCEL_trans(ConstStr255Param english);
// Untranslated: the text; the whole number in decimal; the number with 10 decimals; the number
// with at most 10 decimals (trailing zeros removed). 0.
SInt32 MSG_no_trans(ConstStr255Param text);
SInt32 Msg__(SInt32 number);
SInt32 Msg__(double number);
SInt32 Msg(double number);
// An alert with the translated text and one button, the translation of "OK".
void Msg_cf2(CFStringRef english);
