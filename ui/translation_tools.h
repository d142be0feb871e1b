// Developer tools of the translation tables, reached from the developer menu: the texts between
// quotes of the lines on the clipboard, numbered for a table, and the export of the current
// language's translations as source lines. They report on the diagnostic console. Main thread.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <string>

// A new string holding the characters between the first two double quotes of the line that no
// backslash escapes (an escaped quote inside is kept as it is); empty when the line has no such
// pair, null for a null line.
CFMutableStringRef PARSE__Get_Text_Between_Quotes(CFStringRef line);
// A new array of the texts between quotes of the lines of the text (split at returns and line
// feeds), in order; lines without a pair of quotes are left out. Empty for a null text.
CFArrayRef PARSE__text_between_quotes_into_array(CFStringRef text);

// The export file's line of an English text: KQTranslate(@"text", @"") and a return, quotes and
// backslashes in the text escaped.
std::string TRANSLATE_v2__source_line(CFStringRef english);

// The number the pasteboard tool gives its first text.
inline constexpr SInt32 kFirstPastedTranslationNumber = 5700;
// Lists the texts between quotes of the clipboard's text lines on the diagnostic console, numbered
// from 5700, and answers them (a new array; empty without text on the clipboard).
CFArrayRef TRANSLATE_v2___PASTEBOARD_export_strings_between_quotes();

// The export file of the current language: the language's main table name with ".strings", in the
// folder (QUILLMATCH at the top of the start-up volume by default). Empty, after telling the user,
// when the folder is missing or the name is too long for it.
std::string TRANSLATE_v2__Get_My_QUILLMATCH_FSSpec_for_Export_translation_file();
std::string TRANSLATE_v2__Get_My_QUILLMATCH_FSSpec_for_Export_translation_file(const std::string& folder);

// For the numbered keys "$1_1" to "$1_10000" of the tables MASTER_ENGLISH_MENUS and then
// MASTER_ENGLISH: the English text, listed with its translation in the current language (or
// "<no foreign translation>"), and written as a line KQTranslate(@"text", @"") of the export file
// (quotes in the text escaped). Stops at the Escape key, keeping the lines so far. 0; 1 without an
// export file; -1 when the old file cannot be replaced ("Could not delete old file.").
SInt32 TRANSLATE_v2__Export_translations_for_language();
SInt32 TRANSLATE_v2__Export_translations_for_language(const std::string& folder);
