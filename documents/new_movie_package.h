// The new movie package window: the user lists movie files, puts them in order and makes a
// stand-alone movie package of them (importers/shared/movie_package_creation.h), either moving the files in
// as they are or first converting them into one movie with an export preset through the export
// queue. The finished package opens at once. Every use makes a new controller, which releases
// itself when its window closes; a running conversion keeps it alive until it ends. Main thread.
#pragma once

#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/cf/types.h"
#include "ui/windows/window_bases.h"

#include <string>
#include <vector>

class KQNewMoviePackageController : public KQWindowController, public NSTableViewDataSource, public NSTableViewDelegate {
public:
    // Makes a controller and shows its window after the movie chooser has been answered.
    static KQNewMoviePackageController* createNewMoviePackage();

    void loadWindow() override;
    void windowDidLoad() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // Actions of the window.
    void showOpenPanel();
    void removeMovie();
    void radioButtonClicked(NSButton* sender);
    void presetChanged();
    void useCustomDataRateButtonClicked();
    void cancelButtonClicked();
    void createButtonClicked();

    // Appends the movies not listed yet, in order.
    void addMovieURLs(const std::vector<std::string>& paths);
    // A dragged row dropped above row: the list's order after the move.
    void moveMovieFromRow_toRow(NSInteger source, NSInteger drop);
    // The remembered choices into the controls.
    void updateUI();
    // The choices into the user defaults.
    void rememberUserSelection();
    // Validates and packages the listed movies, or queues their conversion; false with error
    // (empty when an alert has been shown already).
    bool doTranscodeWithExportPackageURL(const std::string& package, std::string& error);
    bool createMoviePackage_withMovies(const std::string& package, const std::vector<std::string>& movies,
                                       std::string& error);
    // Shows the alert when the file does not open as a movie.
    static bool validateMovieFile(const std::string& path);

    const std::vector<std::string>& movieURLs() const { return movieURLs_; }
    const std::vector<std::string>& availablePresets() const { return availablePresets_; }
    const std::string& selectedPreset() const { return selectedPreset_; }
    bool useCustomBitRate() const { return useCustomBitRate_; }
    SInt32 selectedPresetBitRate() const { return selectedPresetBitRate_; }
    SInt32 selectedPresetBitRateMin() const { return selectedPresetBitRateMin_; }
    SInt32 selectedPresetBitRateMax() const { return selectedPresetBitRateMax_; }
    NSTableView* movieTableView() const { return movieTableView_; }
    NSButton* removeURLButton() const { return removeURLButton_; }
    NSButton* autoTranscodeRadio() const { return autoTranscodeRadio_; }
    NSButton* nonTranscodeRadio() const { return nonTranscodeRadio_; }
    NSPopUpButton* presetPopUp() const { return presetPopUp_; }
    NSButton* customBitRateBox() const { return customBitRateBox_; }
    NSTextField* dataRateTextField() const { return dataRateTextField_; }
    NSButton* createButton() const { return createButton_; }

    NSInteger numberOfRowsInTableView(NSTableView* tableView) override;
    CFTypeRef tableView_objectValueForTableColumn_row(NSTableView* tableView, NSTableColumn* column,
                                                      NSInteger row) override;
    bool tableView_writeRowsWithIndexes(NSTableView* tableView, const std::vector<NSInteger>& rows) override;
    bool tableView_acceptDropAboveRow(NSTableView* tableView, NSInteger row) override;
    void tableViewSelectionDidChange(const NSNotification& notification) override;

private:
    KQNewMoviePackageController() = default;
    bool createPackageWithPreset_shouldTranscode(const std::string& preset, bool transcode, const std::string& package,
                                                 std::string& error);
    bool transcodeWithPreset(const std::string& preset, const std::string& package);
    void conversionEnded(bool success, const std::string& package, const std::string& movie);
    void logFilePackageCreationInfo(const std::string& firstMovie, std::size_t numberOfMovies);
    void setPresetLimits(bool withDefaultRate);
    void takeTypedBitRate();
    void reloadMovies();
    void showDataRate();

    std::vector<std::string> movieURLs_;
    std::vector<std::string> availablePresets_;
    std::string selectedPreset_;
    bool useCustomBitRate_ = false;
    SInt32 selectedPresetBitRate_ = 0;
    SInt32 selectedPresetBitRateMax_ = 0;
    SInt32 selectedPresetBitRateMin_ = 0;
    NSInteger dragSourceRow_ = -1;
    double startTime_ = 0;
    CFRef<CFStringRef> cellText_;
    NSTableView* movieTableView_ = nullptr;
    NSButton* removeURLButton_ = nullptr;
    NSButton* autoTranscodeRadio_ = nullptr;
    NSButton* nonTranscodeRadio_ = nullptr;
    NSPopUpButton* presetPopUp_ = nullptr;
    NSButton* customBitRateBox_ = nullptr;
    NSTextField* dataRateTextField_ = nullptr;
    NSTextField* limitsLabel_ = nullptr;
    NSButton* createButton_ = nullptr;
};

// The command "New movie package...".
void KQNewMoviePackage();
