// The three providers' settings and the order of their import steps.
#include "importers/rules/provider_importers.h"

#include "importers/shared/import_failures.h"

#include "core/text/translation.h"
#include "platform/appkit/controls/prompt.h"
#include "ui/translation.h"

#include <filesystem>

champion_Import::champion_Import()
{
    plist_file_name = "Champion_data_AFL.plist";
    c_period_identifier = "PERIOD";
    c_number_of_timelines = 4;
}

bool champion_Import::run()
{
    if (Get_File_Location() != 0 || read_file_into_xml_tree(c_import_file_location_URL) != 0)
        return false;
    get_info_from_plist();
    recurse_XML_Tree(walkedTree());
    set_all_events_with_negative_end_time_to_last_event_time();
    finishImport();
    return true;
}

void champion_Import::start_Import()
{
    champion_Import().run();
}

champion_netball_enhanced_Import::champion_netball_enhanced_Import()
{
    plist_file_name = "Champion_data_Netball.plist";
}

void champion_netball_enhanced_Import::start_Import()
{
    champion_netball_enhanced_Import().run();
}

OPTA_import::OPTA_import()
{
    plist_file_name = "OPTA_import.plist";
    c_period_identifier = "period_id";
    c_event_time_tag = "timestamp";
    c_number_of_timelines = 2;
}

std::string OPTA_import::file_name_for_squad_info_given_event_details_URL(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string name = file.filename().string();
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t dash = name.find('-', from);
        parts.push_back(name.substr(from, dash == std::string::npos ? dash : dash - from));
        if (dash == std::string::npos)
            break;
        from = dash + 1;
    }
    const std::string squads = parts.size() == 5 ? "srml-" + parts[1] + "-" + parts[2] + "-squads.xml" : "";
    return (file.parent_path() / squads).string();
}

int OPTA_import::Get_File_Location()
{
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Open"), nullptr));
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed || answer.path.empty())
        return 1;
    if (std::filesystem::path(answer.path).filename().string().rfind("f24-", 0) != 0) {
        IMPORT__Tell_Failure(CFSTR("Please select the f24 eventdetails file"));
        return 1;
    }
    c_import_file_location_URL = answer.path;
    c_pre_process_import_file_location_URL = file_name_for_squad_info_given_event_details_URL(answer.path);
    return 0;
}

bool OPTA_import::run()
{
    if (Get_File_Location() != 0 || read_file_into_xml_tree(c_pre_process_import_file_location_URL) != 0)
        return false;
    get_info_from_plist();
    recurse_XML_Tree(walkedTree());
    if (read_file_into_xml_tree(c_import_file_location_URL) != 0)
        return false;
    recurse_XML_Tree(walkedTree());
    finishImport();
    return true;
}

void OPTA_import::start_Import()
{
    OPTA_import().run();
}
