#include "importers/prowess/prowess_import.h"

#include "importers/champion/champion_data_import.h"
#include "importers/champion/champion_options_dialog.h"
#include "importers/shared/provider_files.h"

#include "model/timeline/time_line.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr SInt32 kProwessLineLimit = 40000;
constexpr SInt32 kProwessFirstQuarterSetting = 5;
constexpr std::size_t kProwessShortestName = 4;
constexpr std::size_t kProwessShortestBehaviour = 2;
constexpr RGBColor kProwessFirstClubColour = {0x7530, 0x7530, 0xEA60};
constexpr RGBColor kProwessSecondClubColour = {0xEA60, 0x7530, 0x7530};

enum ProwessField : std::size_t {
    kProwessQuarter = 4,
    kProwessBehaviour = 7,
    kProwessFirstName = 8,
    kProwessLastName = 9,
    kProwessLabel = 13,
    kProwessClub = 14,
    kProwessTime = 15,
};

// Fields at commas, without double quotes and without leading and trailing spaces.
std::vector<std::string> prowessFieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
        const std::size_t comma = std::min(line.find(',', from), line.size());
        std::string field = line.substr(from, comma - from);
        std::erase(field, '"');
        const std::size_t first = field.find_first_not_of(' ');
        field = first == std::string::npos ? std::string() : field.substr(first, field.find_last_not_of(' ') - first + 1);
        fields.push_back(std::move(field));
        if (comma == line.size())
            return fields;
        from = comma + 1;
    }
}

const std::string& prowessFieldAt(const std::vector<std::string>& fields, std::size_t index)
{
    static const std::string kEmpty;
    return index < fields.size() ? fields[index] : kEmpty;
}

SInt32 prowessClubNumber(const std::string& club, Prowess_State& state)
{
    if (!club.empty()) {
        if (state.clubs[0].empty())
            state.clubs[0] = club;
        else if (state.clubs[1].empty() && club != state.clubs[0])
            state.clubs[1] = club;
    }
    if (club.empty())
        return 0;
    return club == state.clubs[1] ? 2 : club == state.clubs[0] ? 1 : 0;
}

// The quarter kept by the options' quarter setting; 0 keeps every line.
SInt32 prowessQuarterOfSetting(SInt32 setting)
{
    return setting >= kProwessFirstQuarterSetting && setting < kChampionOptionsALL ? setting - kProwessFirstQuarterSetting + 1 : 0;
}

}  // namespace

double PROWESS__Time_of_Text(const std::string& text)
{
    if (std::count(text.begin(), text.end(), ':') != 3)
        return 0;
    double parts[4] = {};
    const char* at = text.c_str();
    for (double& part : parts) {
        part = static_cast<double>(std::strtol(at, nullptr, 10));
        at = std::strchr(at, ':') ? std::strchr(at, ':') + 1 : at;
    }
    return parts[0] * 3600 + parts[1] * 60 + parts[2] + parts[3] / 100;
}

void PROWESS__Import_Line(Time_Line__& timeline, const std::string& line, Prowess_State& state, SInt32 quarter)
{
    const std::vector<std::string> fields = prowessFieldsOf(line);
    if (quarter != 0 && std::strtol(prowessFieldAt(fields, kProwessQuarter).c_str(), nullptr, 10) != quarter)
        return;
    const double time = PROWESS__Time_of_Text(prowessFieldAt(fields, kProwessTime));
    if (!state.has_origin) {
        state.has_origin = true;
        state.origin = time;
    }
    const double t = time - state.origin;
    const SInt32 club = prowessClubNumber(prowessFieldAt(fields, kProwessClub), state);
    std::string name = prowessFieldAt(fields, kProwessFirstName) + " " + prowessFieldAt(fields, kProwessLastName);
    if (name.size() < kProwessShortestName)
        name.clear();
    if (prowessFieldAt(fields, kProwessBehaviour).size() >= kProwessShortestBehaviour)
        name = prowessFieldAt(fields, kProwessBehaviour);
    const auto rowName = name.empty() ? CFRef<CFStringRef>() : IMPORT__Text_of_Bytes(name);
    const SInt32 row = rowName ? timeline.Get_or_Add_row_with_Name_cf(rowName.get()) : 0;
    if (row <= 0)
        return;
    if (club != 0)
        timeline.Set_Row_Colour_v2(row, club == 2 ? kProwessSecondClubColour : kProwessFirstClubColour);
    const SInt32 instance = timeline.Add_Instance(row, std::max(0.0, t - g_PREFERENCE_champion_data_import_lead_time),
                                                  t + g_PREFERENCE_champion_data_import_lag_time, 0, 0);
    const auto label = IMPORT__Text_of_Bytes(prowessFieldAt(fields, kProwessLabel));
    if (instance > 0 && label && CFStringGetLength(label.get()) > 0)
        timeline.XLABEL__Add_CF_Array(row, instance, label.get(), 1, 14, 0, nullptr);
}

SInt32 IMPORT___Prowess_Data()
{
    const std::string path = IMPORT__Choose_File(CFSTR("Import Prowess data"));
    if (!path.empty())
        Open_and_Import_PROWESS_DATA(path);
    return 0;
}

SInt32 Open_and_Import_PROWESS_DATA(const std::string& path)
{
    if (CHAMPTION_DATA_Import_Options_Dialog(kProwessOptionsDialog) != 1)
        return 0;
    const SInt32 quarter = prowessQuarterOfSetting(g_PREFERENCE_champion_data_quarter_selected);
    Prowess_State state;
    return IMPORT__Read_Lines_into_New_Timeline(
        path, CHAMPION__Timeline_Title(path).get(), CFSTR("Prowess"), kProwessLineLimit,
        [&](Time_Line__& timeline, const std::string& line) { PROWESS__Import_Line(timeline, line, state, quarter); },
        true);
}
