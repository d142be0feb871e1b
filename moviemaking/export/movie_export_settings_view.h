// The choice of a movie export format as a view of its own, for windows that export movies as a
// side effect: the export view's format pop-up, which the embedding window can enable or disable,
// handing the chosen format over as one value. Main thread.
#pragma once

#include "save_views.h"

#include <string>
#include <vector>

inline constexpr OSType kM4VPExporterType = 1295275600;   // 'M4VP'

// One choice of movie export: exporter type code, file extension and opaque settings.
struct KQMovieExportSettings {
    OSType exporterType = kM4VPExporterType;
    std::string fileExtension = "mov";
    std::vector<UInt8> settings;

    // One line for logs: the type as its four characters and its number ("0" without one), the
    // extension, and the settings' address ("nil" without settings).
    std::string description() const;
};

class KQMovieExportSettingsViewController : public Save_View_Export_WX {
public:
    // MPEG-4 is the format until the analyst chooses another.
    KQMovieExportSettingsViewController();

    static const char* nibName() { return "MovieExportSettingsView"; }

    bool enabled() const { return enabled_; }
    // Leaves the choice as it is.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // Set before the formats are first listed.
    void setAllowAVF(bool allow) { allowAVF = allow; }

    // The format chosen last, read afresh on every call.
    KQMovieExportSettings movieExportSettings();

    // The format pop-up, disabled while the view is; a disabled view keeps its choice.
    platform::AccessoryView accessory() override;
    void take_answer(const platform::AccessoryView& answered) override;

private:
    bool enabled_ = true;
};
