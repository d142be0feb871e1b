// The numbered string lists ("STR#") of a resource file and the developer tools that move their
// texts into the translation tables and check them. A resource file is a property-list dictionary
// (ui/text_resources.h); its string lists are the entry "STR#", a dictionary keyed by the list's
// number in decimal, each value the list's bytes: a count (signed 16-bit, big-endian) followed by
// the strings as length-prefixed texts. Tools report on the diagnostic console. Main thread.
#pragma once

#include "core/pictures.h"
#include "platform/cf/base.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/types.h"

#include <array>
#include <string>
#include <vector>

using StringListBytes = std::vector<UInt8>;

inline constexpr SInt32 kLastOldStringList = 30000;
inline constexpr SInt32 kLongestExpandedList = 15000;

// The list's bytes; empty when the file has no such list.
StringListBytes STR_resource(CFDictionaryRef resources, SInt32 list);
void Set_STR_resource(CFMutableDictionaryRef resources, SInt32 list, const StringListBytes& bytes);
// The strings of a list's bytes, as far as the bytes hold them.
std::vector<std::string> STR_strings(const StringListBytes& bytes);
StringListBytes STR_bytes(const std::vector<std::string>& strings);

// The table file of an old list's group (TRANS_D … TRANS_I, TRANS_MENUS) into name, counting the
// list in its group: 0; 1 (name empty) for lists above 30000.
SInt32 TRANSLATE_v2__Get_Strings_File_Name_for_old_STR_Num(SInt32 list, StringPtr name);
// The counts of the calls above per group, in the order TRANS_MENUS, TRANS_D … TRANS_I.
using TableGroupCounts = std::array<SInt32, 7>;
TableGroupCounts& TRANSLATE_v2__table_group_counts();
// Clears the counts, walks lists 1 to 30000, counts their strings per group and lists the counts.
TableGroupCounts TRANSLATE_v2__count_old_translations_for_each_new_file_group(CFDictionaryRef resources);
// The conversion has been done: only tells so. 0.
SInt32 TRANSLATE_v2__Create_New_INDEX_Translation_Files_from_old_STR_RESOURCES__once_only();

// The byte place and length of string n (from 1) in the list: 0; -1 for n out of 1…count; -2 when
// the bytes end before it.
SInt32 Get_Start_and_Length_of_STR_resource_in_Handle(const StringListBytes& bytes, SInt32 n, SInt32* start,
                                                      SInt32* length);
// A count above 127 as high and low bytes by steps of 256; at most 127 is all low.
void Convert_long_to_2_part_STR_counter(SInt32 count, UInt8* high, UInt8* low);

SInt32 Count_Strings_in_STR_Resource(CFDictionaryRef resources, SInt32 list);   // 0 when absent
SInt64 Get_Sum_of_STR_Handles(CFDictionaryRef resources);                        // bytes of lists 1…30000
// Pads the list with empty strings up to count (at most 15000): 0; -1 for an absent list or a
// count out of range.
SInt32 Expand_STR(CFMutableDictionaryRef resources, SInt32 list, SInt32 count);
// Every list of 1 to 39 strings padded to 40; the number of lists padded.
SInt32 Expand_STRs(CFMutableDictionaryRef resources);
// Lists each list's stated count, the strings its bytes hold and its size; the number of lists whose
// count does not match their bytes.
SInt32 Check_All_STR_resources_format(CFDictionaryRef resources);
// Blanks string n of the list: 0; -1 when the list lacks it.
SInt32 zero_STR_resource(CFMutableDictionaryRef resources, SInt32 list, SInt32 n);
void write_STR_resource();
// Every list from 300 with at least 29 strings: the strings 29, 79, 129 … blanked. The lists changed.
SInt32 Delete_All_Translations_for_Language(CFMutableDictionaryRef resources);
// Each place of the text in a string, listed; the number of strings holding it.
SInt32 Find_string_in_RESOURCE_string(CFDictionaryRef resources, const std::string& text);
// Every place of find in every string replaced (a string longer than 255 bytes is left); the number
// of strings changed.
SInt32 Find_and_replace_in_STR(CFMutableDictionaryRef resources, const std::string& find, const std::string& replace);
// Lines of the list's English entries with their translations in the current language (the old
// layout's step from string 1), KQTranslate source lines as the export writes. 0; -1 when absent
// or the file cannot be written.
SInt32 Write__Items_To_Translation_File(CFDictionaryRef resources, SInt32 list, const std::string& path);
// The first 50 characters of the file, listed with their codes. The characters listed; -1 when
// the file cannot be read.
SInt32 TRANSLATE_v2__check_file_for_quotes_and_semi_colons(const std::string& path);
// The list's first bytes dumped. The bytes dumped.
SInt32 Test_write_STR(CFDictionaryRef resources, SInt32 list);
// The picture resources of a resource file are its entry "PICT", keyed like the string lists, each
// value the picture's stored bytes. The picture of that number; null when the file has none.
PicHandle PICT_resource(CFDictionaryRef resources, SInt16 number);
// Writes the picture as the picture resource of that number into the resource file at path, made
// when missing, written anew whole. 0; -1 without a picture, for a file that is not a resource
// file (left as it is) or when it cannot be written.
SInt32 Test_write_PIC_resource(const std::string& path, PicHandle picture, SInt16 number);
// The picture the developer row writes (one of the program's own) and the resource number it gets.
inline constexpr SInt16 kTestPicture = 3005;
inline constexpr SInt16 kTestPictureResource = 128;
// The translated test message with a file name. The text shown.
std::string Test_translations();
void Import_Translations_to_File();
void Export_Translations_to_File();

// The developer menu's forms: each asks for the file (open panel) and, for the tools that change
// lists, writes it anew whole, telling the user when that fails.
void TRANSLATE_v2__developer_count_old_translations();
void TRANSLATE_v2__developer_check_file_for_quotes();
void Developer_Delete_All_Translations_for_Language();
void Developer_Expand_STRs();
void Developer_Check_All_STR_resources_format();
// Asks for the text (and its replacement): Find lists the strings holding it, Replace changes them.
void Developer_Find_and_replace_in_STR();
// Asks for the list's number, dumps its first bytes, then writes its items to the file chosen in a
// save panel.
void Developer_Write_Items_To_Translation_File();
// Asks for the test file (save panel) and writes the test picture into it as a picture resource.
void Developer_Test_write_PIC_resource();
