// The choices of the fast conversion's save panel: one of the eight HD presets, a custom data rate
// within the preset's limits (kbit/s), and whether to place the movie in a timeline package, burn
// in overlay text and burn in drawings, each only where the source allows it. The preset and the
// three switches are kept in user defaults as the panel is answered (drawings are burnt in until the
// analyst unticks them); the custom data rate only when the export goes ahead. A data rate outside
// the limits keeps the panel open. Main thread.
#pragma once

#include "export_session.h"
#include "platform/appkit/controls/prompt.h"

#include <memory>
#include <string>
#include <vector>

class QTMovie;

struct KQExportFastPresetEntry {
    std::string exportDescription;   // the preset name
    std::string selector;            // the action that builds its session: "hd720p25:"

    bool operator==(const KQExportFastPresetEntry&) const = default;
};

class KQExportFastViewController {
public:
    // The entries, the stored preset (the first when none of the eight is stored) and data rates.
    KQExportFastViewController();
    static const char* nibName() { return "KQExportFastViewController"; }

    const std::vector<KQExportFastPresetEntry>& settings() const { return settings_; }
    KQExportFastPresetEntry selectedSetting() const;
    std::string exportDescription() const { return selectedSetting().exportDescription; }

    // The user default of each choice, and its enable flag.
    bool moviePackage() const;
    bool overlayText() const;
    bool drawings() const;
    // The name with the package extension when moviePackage(), else with "mov"; an empty stem stays.
    std::string updateExtension(const std::string& name) const;

    // The session of the stored preset for the movie; none without one.
    std::shared_ptr<KQExportSession> selectedExportSession(QTMovie* movie);
    // The session with the preset's video settings at the custom data rate when it is on.
    std::shared_ptr<KQExportSession> exportSessionFromVideoCompressionWithMovie(QTMovie* movie);

    void storeCustomDataRateIntoUserDefault();
    // The preset at the index becomes the stored one; its default and limits are taken.
    void presetChanged(std::size_t index);
    void useCustomDataRateButtonClicked(bool on);
    // The data-rate field's text as a whole number within the limits (inclusive).
    bool isTextValidDataRate() const;
    // True when the panel may close; otherwise the alert is shown and the field reset.
    bool panel_validateURL();

    // The panel's controls, and taking the user's answer to them.
    platform::AccessoryView accessory() const;
    void take_answer(const platform::AccessoryView& answered);

    bool enableMoviePackage = false;
    bool enableOverlayText = false;
    bool enableDrawings = false;
    bool useCustomBitRate = false;
    SInt32 selectedPresetBitRateMax = 0;
    SInt32 selectedPresetBitRateMin = 0;
    SInt32 selectedPresetBitRate = 0;
    std::string dataRateText;   // the data-rate field
    bool dataRateFieldEnabled() const { return useCustomBitRate; }

private:
    std::shared_ptr<KQExportSession> sessionForPreset(QTMovie* movie, const std::string& name);
    std::vector<KQExportFastPresetEntry> settings_;
};

// The user defaults of the fast export.
extern const CFStringRef KQExportFastSettingKey;
extern const CFStringRef KQExportFastPlaceInPackageKey;
extern const CFStringRef KQExportFastOverlayTextKey;
extern const CFStringRef KQExportFastDrawingsKey;
extern const CFStringRef KQFastExportUseCustomDataRate;
extern const CFStringRef KQFastExportCustomBitRate;
