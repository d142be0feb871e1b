#include "app/window_positions.h"

#include "app/preference_store.h"
#include "app/preferences_folder.h"
#include "core/input_state.h"

#include <array>
#include <optional>

namespace {

constexpr long kPositions = 20;
const CFStringRef kFileName = CFSTR("Window positions");

std::optional<std::array<Saved_Window_Position, kPositions + 1>> g_table;

}  // namespace

SInt32 Saved_Window_Position___Initialise()
{
    g_table.emplace();
    return 0;
}

SInt32 Saved_Window_Position___FinishUp()
{
    g_table.reset();
    return 0;
}

long Saved_Window_Position___Get_First_Free_Position()
{
    if (!g_table)
        return 0;
    long oldest = 1;
    for (long position = 1; position <= kPositions; ++position) {
        const Saved_Window_Position& entry = (*g_table)[static_cast<std::size_t>(position)];
        if (entry.window_type == 0)
            return position;
        if (entry.date_time < (*g_table)[static_cast<std::size_t>(oldest)].date_time)
            oldest = position;
    }
    return oldest;
}

const Saved_Window_Position* Saved_Window_Position___Entry(long position)
{
    if (!g_table || position < 1 || position > kPositions)
        return nullptr;
    return &(*g_table)[static_cast<std::size_t>(position)];
}

SInt32 Saved_Window_Position___Load_into_class_from_File()
{
    if (!g_table || !APPLICATION_PREFERENCES___Does_File_Exist__DEP(kFileName))
        return -1;
    return 0;
}

void Saved_Window_Position___Open_Window_List_at_start()
{
    if (!Quillmatch_Preferences::bool_forPane_withKey(CFSTR("General"), CFSTR("auto_load_files")))
        return;
    if (Escape_Key() || Shift_Key_Real_Time())
        return;
    Saved_Window_Position___Load_into_class_from_File();
}
