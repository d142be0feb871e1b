#include "importers/importer_table.h"

#include "core/developer_mode.h"
#include "diagnostics/feature_toggles.h"
#include "importers/amisco/amisco_paste.h"
#include "importers/champion/champion_data_import.h"
#include "importers/csv/csv_import.h"
#include "importers/dfl/import.h"
#include "importers/edit_list/edit_list_import.h"
#include "importers/edit_list/labels_into_instances.h"
#include "importers/espn/espn_import.h"
#include "importers/fairplay/fairplay_import.h"
#include "importers/gpsports/gpsports_import.h"
#include "importers/nba/nba_entertainment_import.h"
#include "importers/nba/nba_stats_import.h"
#include "importers/nba/nba_web_window.h"
#include "importers/nhl/nhl_evs_import.h"
#include "importers/nhl/nhl_report_import.h"
#include "importers/plist/plist_importer.h"
#include "importers/polar/polar_import.h"
#include "importers/prowess/prowess_import.h"
#include "importers/prozone/prozone_import.h"
#include "importers/rules/provider_importers.h"
#include "importers/rules/prowess_import.h"
#include "importers/shared/services.h"
#include "importers/simulators/pasted_texts.h"
#include "importers/sportsdata/nba_xml_import_window.h"
#include "importers/stats_pack/stats_pack_import.h"
#include "importers/statcrew/statcrew_import.h"
#include "importers/synergy/synergy_import_window.h"
#include "importers/xos/xos_paste.h"

#include <array>

namespace {

template <int type>
void importPropertyList()
{
    PListImporter::startImportWithType(PListImporterType[type]);
}

bool dflImportOffered()
{
    return GZTFeatureToggleManager::sharedManager().dflImportEnabled();
}

using Group = ImporterGroup;

const std::array kImporters = std::to_array<ImporterEntry>({
    {"Champion Data AFL Basic...", Group::other, [] { IMPORT___Champion_Data(); }, "ChampionDataAFLBasic_v1", 146,
     "Champion Data AFL basic..."},
    {"Champion Data AFL Enhanced...", Group::other, importPropertyList<1>, PListImporterType[1], 144,
     "Champion Data AFL enhanced..."},
    {"Champion Data AFL Custom...", Group::other, importPropertyList<2>, PListImporterType[2], 145,
     "Champion Data AFL custom..."},
    {"Champion Data Netball...", Group::other, importPropertyList<3>, PListImporterType[3], 147},
    {"Champion Data NRL...", Group::other, importPropertyList<4>, PListImporterType[4], 148},
    {"Opta Football...", Group::other, importPropertyList<5>, PListImporterType[5], 149},
    {"Opta Rugby...", Group::other, importPropertyList<6>, PListImporterType[6], 150},
    {"Opta Rugby League ...", Group::other, importPropertyList<7>, PListImporterType[7], 151},
    {"NHL XML", Group::other, [] { importerServices().importNHLXML(); }, "NHL_XML", 153},
    {"DFL XML", Group::other, KQDFLImportManager::presentOpenPanel, "DFL_XML", 152, nullptr, dflImportOffered},
    {"Synergy", Group::other, [] { KQSynergyImportWindowController::presentWindow(); }, "Synergy", 154},
    {"NBA XML Stats Feed...", Group::other, [] { KQNBAXMLImportWindowController::showImportWindow(); },
     "NBA_XML_Stats_Feed", 140},
    {"NBA entertainment...", Group::other, [] { NBA_ENTERTAINMENT__Import_Data(); }, "NBA_entertainment", 135},
    {"Paste ESPN Web Stats...", Group::other, IMPORT__Paste_ESPN_Web_Stats, "Paste_ESPN_Web_Stats", 136,
     "Paste ESPN web stats..."},
    {"Paste NBA Web Stats...", Group::other, [] { NBA_Play_By_Play__Display_lead_lag_window(); }, nullptr, 301,
     "Paste NBA web stats..."},
    {"Sporting Pulse XML...", Group::other, importPropertyList<0>, PListImporterType[0], 138},
    {"Paste Amisco Data...", Group::other, [] { IMPORT__Paste_AMISCO_data(); }, "Paste_Amisco_Data", 142,
     "Paste Amisco data..."},
    {"Paste Playlist Data...", Group::other, [] { XOS_Tab_Del__Import(); }, "Paste_Playlist_Data", 143,
     "Paste Playlist data..."},
    {"GPSports XML...", Group::other, [] { Import__Gpsport(); }, "GPSports_XML", 132},
    {"Fairplay Rugby Data...", Group::other, KQImport::import_Fairplay_Data_v2_1402, "Fairplay_Rugby_Data", 137,
     "Fairplay Rugby data..."},
    {"Polar Heartrate Data...", Group::other, polar_Import::start_Import, "Polar_Heartrate", 139,
     "Polar Heartrate data..."},
    {"Champion Data AFL rules...", Group::other, champion_Import::start_Import, nullptr, 307},
    {"Champion Data Netball rules...", Group::other, champion_netball_enhanced_Import::start_Import, nullptr, 308},
    {"Opta Football rules...", Group::other, OPTA_import::start_Import, nullptr, 309},
    {"Tab delimited data into selected instances...", Group::other, [] { IMPORT___labels_into_selected_instances(); },
     "Tab_Delimited", 58},
    {"Excel Edit List...", Group::other, IMPORT___Data_or_Edit_LIST, "Excel_Edit_List", 134, nullptr, nullptr, true,
     true},
    {"Generic CSV...", Group::other, IMPORT__Generic_CSV, "Generic_CSV", 133},
    {"Prozone file", Group::other, [] { IMPORT___Prozone_file(); }, "Prozone", 141},
    {"Paste NHL play by play web stats...", Group::other, [] { NHL_Get_User_Input__1_Or_Many_Timelines(); }, nullptr,
     303},
    {"Paste NHL shift web stats...", Group::other, [] { NHL_Shift_Get_User_Input__1_Or_Many_Timelines(); }, nullptr,
     304},
    {"Paste METI data...", Group::other, [] { IMPORT__Paste_METI_data(); }, nullptr, 305},
    {"Paste Laerdal debrief data...", Group::other, [] { IMPORT__Paste_Laerdal_data_Step1(); }, nullptr, 306},
    {"Paste StatCrew Stats...", Group::other, IMPORT__Paste_StatCrew_Stats, "Paste_ESPN_Web_Stats", 302,
     "Paste StatCrew stats..."},
    {"NBA Stats Data...", Group::other, [] { IMPORT___NBA_Stats(); }, nullptr, 312, "NBA Stats data..."},
    {"Prowess Data", Group::other, [] { IMPORT___Prowess_Data(); }, nullptr, 313, "Prowess data"},
    {"Prowess data 2...", Group::other, Prowess_Import::import_prowess, nullptr, 311},
    {"GPSports data...", Group::other, [] { Import__Gpsport(); }, "GPSports_XML", 317},
    {"NHL EVS", Group::other, [] { Import__NHL_EVS(); }, nullptr, 320},
    {"Stats Pack data", Group::import, IMPORT___Stats_Pack_File, nullptr, 321},
    {"Test Champion Data Import v2", Group::import, Test_Chamption_Data_Import_V2, "ChampionDataAFLBasic_v2", 322,
     nullptr, KQDeveloperMode},
});

}  // namespace

const char* importerGroupMenu(ImporterGroup group)
{
    return group == ImporterGroup::other ? "Other" : "Import";
}

std::span<const ImporterEntry> importerEntries()
{
    return kImporters;
}
