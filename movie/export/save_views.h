// The accessory views of the save panels: the base view cleans the confirmed file name and can
// number it when such a file exists; the export view adds the choice of an export format (an
// export component entry), remembered by name in the user defaults; the timeline and capture views
// narrow that choice to the movie exporters. A view lives for one panel: it gives the panel its
// controls and takes the analyst's values back from the answer. Main thread.
//
// An export component entry is a dictionary: "name", "description", "info", "type" ('spit'),
// "subtype", "manufacturer", "options", "access", "extension", "settings", "settings_noHint",
// "hint_settings", "AVF", and for entries of the resource file "isAudio" and "codec_path".
#pragma once

#include "platform/appkit/prompt.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/toolbox/types.h"

#include <string>

// One movie exporter of this machine, as the component list sees it.
struct KQInstalledExporter {
    const char* name;
    OSType subtype;
    OSType manufacturer;
    UInt32 flags;          // bit 16 exports files (and validates movies), bit 15 exports from procedures
    const char* extension;  // as the exporter reports it
};

class Save_View_WX {
public:
    virtual ~Save_View_WX() = default;

    // Set before the panel runs: the next confirmed name gets a free index " (n)" when a file of
    // that name exists; the flag then turns off.
    bool index_filename_if_file_exists = false;

    // The name to use for what the analyst typed: unchanged until confirmed; then without the
    // characters not allowed in file names and, when asked, numbered. panel_path: the path the
    // panel proposes for the name (with its extension).
    std::string panel_userEnteredFilename_confirmed(const std::string& filename, bool confirmed,
                                                    const std::string& panel_path);
    // The panel's answer with the confirmed name applied to its file name.
    std::string confirmed_path(const std::string& panel_path);

    // The controls the view adds to its panel, and the values taken back from an answer.
    virtual platform::AccessoryView accessory() { return {}; }
    virtual void take_answer(const platform::AccessoryView& answered) {}
};

class Save_View_Export_WX : public Save_View_WX {
public:
    // Built on first use, then kept.
    CFArrayRef availableComponents();
    // The index of the current choice; setting remembers the entry's name (ignored past the end).
    CFIndex movie_export_selection();
    void setMovie_export_selection(CFIndex index);
    // Of the chosen entry; 0, null or "" without one.
    OSType movie_type();
    CFStringRef movie_extension();
    CFDataRef movie_settings();    // "settings_noHint" when present, else "settings"
    CFDataRef hint_settings();
    CFStringRef selectedDescription();
    // A boolean: "transfer_sound_tracks" while "SAVE__WX_capture_flatline" is on as well.
    bool transfer_sound_tracks() const;

    SInt32 access = 0;
    bool allowAVF = false;

    // The format pop-up.
    platform::AccessoryView accessory() override;
    void take_answer(const platform::AccessoryView& answered) override;

    // Hooks: the description prefix of a movie or sound format, and whether an installed exporter
    // is offered.
    virtual std::string prefixExportNameIsMovie(bool movie) { return ""; }
    virtual bool validComponent(const KQInstalledExporter& exporter);
    std::string prefixExportNameWithComponentDescription(const KQInstalledExporter& exporter);

    // The exporters this machine offers.
    static const std::vector<KQInstalledExporter>& installedExporters();
    // The exporter's extension: "m4v" becomes "mov".
    static std::string movieExportExtension(const KQInstalledExporter& exporter);

protected:
    // The whole list before a subclass narrows it.
    CFRef<CFMutableArrayRef> buildComponents();
    virtual CFRef<CFMutableArrayRef> makeComponents() { return buildComponents(); }
    CFDictionaryRef chosenEntry();
    // The kept list, for a subclass that removes entries.
    CFMutableArrayRef mutableComponents();

private:
    CFRef<CFMutableArrayRef> components_;
};

// The movie exporters only (a manufacturer, a subtype, not 3GPP): for timeline exports.
class Save_View_Export_Timeline_WX : public Save_View_Export_WX {
public:
    bool flatten_export() const;

protected:
    CFRef<CFMutableArrayRef> makeComponents() override;
};

// Keys of the user defaults the views share.
extern const CFStringRef kSaveViewMovieExportName;       // "SAVE__WX_movie_export_name"
extern const CFStringRef kSaveViewMovieExportDefault;    // "SAVE__WX_movie_export_default"
extern const CFStringRef kSaveViewAvailableComponents;   // "SAVE__WX_available_components"

// Writes the default when the key is absent.
void SAVE_VIEW__register_default(CFStringRef key, CFTypeRef value);

// The panel requests of the save-dialogue functions: name, required type (no dot; empty: none),
// folder (empty: the panel's own), title and message.
struct KQSaveDialogue {
    std::string name;
    std::string type;
    std::string folder;
    std::string title;
    std::string message;
    bool create_file = false;   // an empty file is made at the chosen path before returning
};

// Runs the save panel with the view; the chosen file (the caller releases it), or null when the
// analyst cancels. The view takes the accessory's values back before this returns.
CFURLRef SAVE_VIEW__run(const KQSaveDialogue& dialogue, Save_View_WX& view);
CFURLRef create_url_using_save_dialogue_cocoa(const KQSaveDialogue& dialogue);
