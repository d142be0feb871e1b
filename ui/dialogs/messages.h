// Messages to the user: the insert values a caller stores before a message, their replacement in
// message texts and in the item texts of the older dialogs, and the message forms built on the
// alerts of ui/dialogs/alerts.h (which shows them and answers the button chosen).
//
// - Insert marks: "**1**" … "**5**" stand for the insert values 1 to 5; the full-width forms of
//   the marks are read as the marks.
// - Insert values: g_Msg_REPLACE_n (bytes in the interface language's encoding) and
//   g_Msg_REPLACE_n_cfMut (a mutable string this module owns once set; it wins over the bytes of
//   the same number). A shown message uses and clears the Unicode values it replaces and then
//   empties all five byte values; the byte-string replacement clears nothing.
// Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "ui/dialogs/alerts.h"

extern Str255 g_Msg_REPLACE_1;
extern Str255 g_Msg_REPLACE_2;
extern Str255 g_Msg_REPLACE_3;
extern Str255 g_Msg_REPLACE_4;
extern Str255 g_Msg_REPLACE_5;
extern CFMutableStringRef g_Msg_REPLACE_1_cfMut;
extern CFMutableStringRef g_Msg_REPLACE_2_cfMut;
extern CFMutableStringRef g_Msg_REPLACE_3_cfMut;
extern CFMutableStringRef g_Msg_REPLACE_4_cfMut;
extern CFMutableStringRef g_Msg_REPLACE_5_cfMut;

// Replaces every mark (case-insensitively, marks 1 to 5 in turn, so that a value holding a later
// mark receives that value too); a mark without a value stays. 0; -1 for a null or empty text,
// which consumes nothing.
SInt32 Replace_Message_Inserts_for_cfStr(CFMutableStringRef text);
// Replaces every mark by the byte value of its number (an empty value removes the mark), marks 1
// to 5 in turn, in place; text beyond 255 bytes is cut off. In Japanese the full-width forms of
// the marks, and the full-width caret-digit forms, are replaced as well. 0.
SInt32 Replace_Message_Inserts(StringPtr text);
// Empties the five byte-string insert values.
void Clear_Message_Insert_Strings();
// Sets a Unicode insert value (one of g_Msg_REPLACE_n_cfMut) to a copy of the text; null empties it.
void Set_Message_Insert(CFMutableStringRef& slot, CFStringRef text);

// The text shown untranslated with OK: as Msg_cf.
SInt32 Msg(CFStringRef text);
// The English text translated into the interface language and shown with OK: as Msg_cf; -1 when
// the translation yields no text.
SInt32 Msg(ConstStr255Param english);
// The translated text followed by " [", the number and " ]", with OK; nothing when the
// translation yields no text.
void MSG_trans(ConstStr255Param english, SInt32 number);

// "Do you wish to save changes to '**1**'?" with the document's name, Yes/No/Cancel: 1 save, 2 do
// not save, 3 cancel (which also cancels a quit in progress); 0 when no text could be made.
enum : SInt32 { kSaveChangesYes = 1, kSaveChangesNo = 2, kSaveChangesCancel = 3 };
SInt32 Do_Save_Changes_yes_no_cancel_Dialog(CFStringRef document_name);
SInt32 Do_Save_Changes_yes_no_cancel_Dialog(ConstStr255Param document_name);
