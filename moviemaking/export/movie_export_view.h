// The accessory view of the panel in which the analyst exports the front movie: the format
// (described "Movie to ..." or "Sound to ..."), and the choices of placing a timeline's movie in a
// movie package, burning in the overlay texts and burning in the drawings, each offered only where
// it applies and remembered in the user defaults. The file name's extension follows the format,
// which starts as the one chosen last (MPEG-4 before any was chosen). Main thread.
#pragma once

#include "save_views.h"

// Whether the drawings of a movie are burnt into its export, as remembered under the key: yes
// until the analyst unticks the choice.
bool KQDrawingsIncludedUnderKey(CFStringRef key);

class KQExportMovieViewController : public Save_View_Export_WX {
public:
    KQExportMovieViewController();

    bool timelineMovie = false;   // the movie is a timeline's: it may go into a movie package
    bool moviePackage = false;
    bool overlayText = false;
    bool allowOverlayText = false;
    bool includeDrawings = false;
    bool allowIncludeDrawings = false;
    CFIndex availableComponentsStartIndex = 0;

    bool isTimelineMovie() const { return timelineMovie; }
    // The extension the file will have: the movie package's for a timeline movie placed in one,
    // else the chosen format's ("mov" without a choice).
    std::string extension();
    // The name with its extension replaced by extension(); an empty name stays empty.
    std::string updateExtension(const std::string& name);
    void loadSettingsFromUserDefaults();
    void saveSettingsToUserDefaults() const;
    // Removes the presets that are not offered here, keeping the remembered format name.
    void hideAVFExport();
    // The full settings of the choice (never those without hint).
    CFDataRef movie_settings();

    std::string prefixExportNameIsMovie(bool movie) override;
    bool validComponent(const KQInstalledExporter& exporter) override;
    platform::AccessoryView accessory() override;
    void take_answer(const platform::AccessoryView& answered) override;

protected:
    CFRef<CFMutableArrayRef> makeComponents() override;
};
