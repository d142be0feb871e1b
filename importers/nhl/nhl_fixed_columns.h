// The older reader of the NHL's play-by-play and shift reports, for text copied as fixed-width
// columns. Both spread a game over three timeline windows, one per period ("Period 1" to "Period
// 3"); the play-by-play import fills an imported items list, the shift import adds its instances
// to the period timelines directly. Main thread only.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class generic_IMPORT_class;

// The text cut into lines at every carriage return or line feed, empty lines dropped: views into the
// text.
std::vector<std::u16string_view> NHL_Fixed_Column_Lines(std::u16string_view text);

// Play-by-play. 0 after an import, -1 when the clipboard has no text or a period window is out of
// order.
SInt32 IMPORT___NHL_PLAY_by_PLAY_Paste_Stats();
// The list (one item per data row) made and filled from the lines. 0.
SInt32 IMPORT___NHL_PLAY_by_PLAY_Paste_Stats__Custom(const std::vector<std::u16string_view>& lines,
                                                      std::unique_ptr<generic_IMPORT_class>& list);
// 1 when word 1 is an integer above 0, word 2 one from 1 to 3 and a word 3 exists (words between
// spaces, full stops and commas), else 0.
SInt32 IMPORT___NHL_PLAY_by_PLAY__Is_row_a_Data_Row(std::u16string_view line);
// 0 with the seconds of word 3 ("mm:ss"), or -1 with -999 when it is no such time.
SInt32 IMPORT___NHL_PLAY_by_PLAY___get_instance_time_from_row(std::u16string_view line, long& seconds);
// The team and event columns after the time ("TOR: SHOT"); empty when the line has none.
std::u16string IMPORT___NHL_PLAY_by_PLAY___get_code_name(std::u16string_view line);
// The span of an event at the time, by what its code name holds; neither end below 0. 0.
SInt32 IMPORT___NHL_PLAY_by_PLAY___get_instance_times_adjusted_with_lead_and_lag(long time, double& start,
                                                                                  double& end,
                                                                                  const std::u16string& code);
// Appends the labels of the line (its strength column and the pieces of its description). 0.
SInt32 IMPORT___NHL_PLAY_by_PLAY___Store_Labels(std::vector<std::u16string>& labels, std::u16string_view line);
// Three period timelines, the list added, the first three timeline windows tidied and staggered:
// -1 for a null list, else 0.
SInt32 IMPORT___NHL_PLAY_by_PLAY_Paste_Stats__copy_Instances_into_3_Timelines(generic_IMPORT_class* list);

// Shifts. 0 after the checks pass, -1 otherwise.
SInt32 IMPORT___NHL_SHIFT__Paste_Stats();
// Reads the column parts into the period timelines: the number of shifts added.
SInt32 NHL_SHIFT__Read_Column_Parts(const std::vector<std::u16string_view>& lines);
// The left parts of all lines, then their right parts (the column of each: 1 or 2).
std::vector<std::pair<std::u16string, SInt32>> NHL_SHIFT__Column_Parts(const std::vector<std::u16string_view>& lines);
// 2 shift row (four colons), 1 player line (two parentheses in all), 0 other.
SInt32 IMPORT___NHL_SHIFT__get_row_type(const std::u16string& part);
// The name from the first to the last letter or parenthesis, at most 254 characters. 0.
SInt32 IMPORT___NHL_SHIFT__Get_Player_Name_pStr(const std::u16string& part, std::u16string& name);
// The period, the two clock times as instance times, and the two-letter label (empty when none):
// 0, or -1 when the part has no period or two complete clock times.
SInt32 IMPORT___NHL_SHIFT__Get__Period__Instance_start_secs__Instance_end_secs__Label(const std::u16string& part,
                                                                                      SInt32& period, double& start,
                                                                                      double& end,
                                                                                      std::u16string& label);
// Adds the shift to the period-th timeline window unless it is there already: 0; -1 when period,
// name or both times are missing.
SInt32 IMPORT___NHL_SHIFT__Add_Instance(SInt32 period, const std::u16string& name, double start, double end,
                                       const std::u16string& label);
// Makes sure that three timeline windows exist, the new ones titled "Period n".
void IMPORT___NHL_SHIFT__Create_Three_Timelines___1_for_each_Period__if_necesary();
// 0, or -1 after a message when a window titled "Period n" is not the n-th timeline window.
SInt32 IMPORT___NHL_SHIFT__Check_Existing_Timelines_are_in_the_correct_layer();
