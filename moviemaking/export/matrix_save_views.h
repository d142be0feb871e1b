// The accessory views of the matrix publication panels: the options of an HTML page, a phone
// page and an XML document, kept in the user defaults so that each publication starts with the
// choices of the previous one, and the web address at which the chosen file will be reachable.
// Main thread.
#pragma once

#include "save_views.h"

#include <functional>
#include <optional>

// Web address of a file: under the personal sites folder "http://<host>/~<user>/...", under the
// system sites folder "http://<host>/...". The host and the user may be given (tests); by default
// "<host name>.local" and the login name. None without a host name or outside both folders.
struct KQWebAddress {
    std::string address;   // empty: none
    std::string shown;     // the address, or the hint why there is none
};

class Save_View_Web_WX : public Save_View_Export_WX {
public:
    std::string http_local_computer_name;   // "<host>.local"; empty when unknown
    std::string user_short_name;
    SInt32 local_port = 80;

    Save_View_Web_WX();
    // The address of the file (a POSIX path) in the folder (empty: the file's own folder).
    KQWebAddress calc_website_address(const std::string& folder, const std::string& file) const;
};

// The web address of a path under a root folder: root_url, the port unless 80, and the path's
// components below the folder, escaped; none when the path is not under it (compared ignoring case).
std::optional<std::string> q_PATH_url_form_path(const std::string& path, const std::string& root_folder,
                                                const std::string& root_url, SInt32 port);

class Save_View_Matrix_WX : public Save_View_Web_WX {
public:
    Save_View_Matrix_WX();
    bool can_selected_items_only = false;
    bool can_no_zero_cells = false;

    bool html_header_footer() const;
    bool selected_items_only() const;   // never while not offered
    bool no_zero_cells() const;         // never while not offered

    platform::AccessoryView accessory() override;
    void take_answer(const platform::AccessoryView& answered) override;

protected:
    // The options of the subclass after the common ones.
    virtual void addOptions(platform::AccessoryView& view) {}
    virtual void takeOptions(const platform::AccessoryView& answered, std::size_t& next) {}
    bool offers_header_footer = true;
};

// HTML page: cell movies.
class Save_View_Matrix_Video_WX : public Save_View_Matrix_WX {
public:
    bool create_movie_totals() const;

protected:
    void addOptions(platform::AccessoryView& view) override;
    void takeOptions(const platform::AccessoryView& answered, std::size_t& next) override;
};

// XML document: cell movies and the movies of the last instances of each cell.
class Save_View_Matrix_XML_WX : public Save_View_Matrix_Video_WX {
public:
    Save_View_Matrix_XML_WX() { offers_header_footer = false; }
    bool create_individual_instances() const;
    SInt32 number_of_instances() const;
    bool create_movie_instance_totals() const;   // only with individual instances
    bool exporting_movies() const { return create_individual_instances() || create_movie_totals(); }

protected:
    void addOptions(platform::AccessoryView& view) override;
    void takeOptions(const platform::AccessoryView& answered, std::size_t& next) override;
};

// Phone page: as the XML view, with the formats a phone plays only.
class Save_View_Matrix_Continuous_WX : public Save_View_Matrix_XML_WX {
public:
    Save_View_Matrix_Continuous_WX() { offers_header_footer = true; }

protected:
    CFRef<CFMutableArrayRef> makeComponents() override;
};

// What a matrix publication panel answers.
struct KQMatrixPublishChoice {
    bool header_footer = false;
    bool selected_items_only = false;
    bool no_zero_cells = false;
    bool cell_movies = false;            // movies of the cells and totals
    SInt32 instance_count = -1;          // movies of the last N instances; -1 none, 0 all
    bool instance_totals = false;
    OSType movie_type = 0;
    std::string extension = "mov";
    CFRef<CFDataRef> movie_settings;
    std::string description;
};

// The save panels of the publications; null when cancelled. offer_*: whether those options are
// shown (selected items only while the matrix has a selection).
CFURLRef create_url_using_save_dialogue_html_video_export_cocoa(const KQSaveDialogue& dialogue, bool offer_zero_cells,
                                                                 bool offer_selected_items, KQMatrixPublishChoice& out);
CFURLRef create_url_using_save_dialogue_iphone_continuous_export_cocoa(const KQSaveDialogue& dialogue,
                                                                       bool offer_selected_items,
                                                                       KQMatrixPublishChoice& out);
CFURLRef create_url_using_save_dialogue_xml_cocoa(const KQSaveDialogue& dialogue, bool offer_selected_items,
                                                  KQMatrixPublishChoice& out);
