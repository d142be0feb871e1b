// The rule-driven importers of three providers' XML files: Champion Data AFL and netball match
// files (four quarters; instances left open end at their period's last event) and OPTA "f24" event
// files read after their squad file (two halves). Each start_Import runs one whole import. Main
// thread only.
#pragma once

#include "importers/rules/import_subclass.h"

class champion_Import : public Import_Subclass {
public:
    static void start_Import();
    champion_Import();
    // The import after the settings: false when cancelled or the file is no XML.
    bool run();
};

class champion_netball_enhanced_Import : public champion_Import {
public:
    static void start_Import();
    champion_netball_enhanced_Import();
};

class OPTA_import : public Import_Subclass {
public:
    static void start_Import();
    OPTA_import();
    bool run();
    // Only an "f24-" file, whose squad file it notes; 0, or 1 when cancelled or refused.
    int Get_File_Location() override;
    // "srml-<2>-<3>-squads.xml" beside an event file named in five "-" parts; else the folder.
    static std::string file_name_for_squad_info_given_event_details_URL(const std::string& path);
};
