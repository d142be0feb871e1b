// What many importers share: the makers of their target timeline window, the copy of a list of
// imported items into the timelines with the tidy-up that follows, the joining of words and the
// type tests of the values they read. Main thread only.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

class generic_IMPORT_class;

// With no timeline window open: a new one titled with the title (null: the translation of the
// importer's default title), shown and drawn. With one open: nothing (the records go to it).
void IMPORT_METI__Create_Timeline(CFStringRef title);
void IMPORT_NBA_PLAY_BY_PLAY__Create_Timeline(CFStringRef title);

// The target timeline made when needed, the items added, the first three timeline windows tidied
// and the timeline windows staggered: -1 for a null list, else 0.
SInt32 IMPORT___METI_Paste_Stats__copy_Instances_into_Timeline(generic_IMPORT_class* list, CFStringRef title);

// Appends the words first .. end-1 of the array to the text (made when null), joined by single
// spaces.
void GetStringFromArrayBetweenValues(CFArrayRef words, CFIndex first, CFIndex end, CFMutableStringRef& text);

// Type tests of values read from outside: 1 when the value is of the type (and, with a size, has at
// least that length or count), else 0.
SInt32 test_(CFStringRef value);
SInt32 test_(CFStringRef value, long length);
SInt32 test_(CFArrayRef value);
SInt32 test_(CFArrayRef value, long count);
SInt32 test_(CFDictionaryRef value);
