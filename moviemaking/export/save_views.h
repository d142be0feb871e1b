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

#include "moviemaking/export/disk_space_view.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/cf/types.h"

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
    // Shows the free space of the panel's folder below its files (the disk-space view).
    void addedToOpenSavePanel(platform::SavePanelRequest& panel) { disk_space.addedToOpenSavePanel(panel); }

    SAVE_disk_space_WX disk_space;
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

// The save panel of capture files: the movie exporters like the timeline view, with the flatten
// and extra-compression choices (both in the user defaults). The recorder allows extra compression
// and sets the warning shown beside it; while not allowed both choices answer false. Creating one
// writes the defaults it needs where they are absent.
class Save_View_Capture_WX : public Save_View_Export_WX {
public:
    Save_View_Capture_WX();

    bool flatten_export() const;
    bool extra_compression() const;
    // Stored only while allowed.
    void setExtra_compression(bool extra);
    bool allow_extra_compression() const { return allow_extra_compression_; }
    void setAllow_extra_compression(bool allow) { allow_extra_compression_ = allow; }
    const std::string& extra_compression_warning() const { return extra_compression_warning_; }
    void setExtra_compression_warning(const std::string& warning) { extra_compression_warning_ = warning; }

    // The format pop-up, the flatten and extra-compression boxes and the warning.
    platform::AccessoryView accessory() override;
    void take_answer(const platform::AccessoryView& answered) override;

protected:
    CFRef<CFMutableArrayRef> makeComponents() override;

private:
    bool allow_extra_compression_ = false;
    std::string extra_compression_warning_;
};

// Keys of the user defaults the views share.
extern const CFStringRef kSaveViewMovieExportName;       // "SAVE__WX_movie_export_name"
extern const CFStringRef kSaveViewMovieExportDefault;    // "SAVE__WX_movie_export_default"
extern const CFStringRef kSaveViewAvailableComponents;   // "SAVE__WX_available_components"
extern const CFStringRef kCaptureFlatten;                // "SAVE__WX_capture_flatline"
extern const CFStringRef kCaptureExtraCompression;       // "SAVE__WX_capture_extra_compression"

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
