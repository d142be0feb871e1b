// Exporting the selected instances of the front timeline as movie files into a folder: one movie
// per selected instance or one per row (that row's selected instances one after another), each a
// stand-alone movie (flattened later by the export queue) or a reference movie into the timeline's
// source movie. Existing files are overwritten only after asking. Main thread only.
#pragma once

#include "moviemaking/export/qtmovie_export.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/data.h"
#include "platform/cf/types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTMovie;
class Time_Line__;
class clipwright_controller_WX;
class NSWindowController_mutliple_progress_WX;

// One piece of the source movie, in seconds, and the drawing shown over it (archived, from the
// piece's start; null when none).
struct KQMovieCut {
    double start = 0;
    double duration = 0;
    CFRef<CFDataRef> drawing;
    bool operator==(const KQMovieCut& other) const
    {
        return start == other.start && duration == other.duration && drawing.get() == other.drawing.get();
    }
};

// One movie to be written.
struct KQExportMovieFile {
    std::string instanceName;                  // the row name; set only for movies per instance
    std::string fileName = "Untitled.mov";
    std::vector<KQMovieCut> movieCuts;         // joined in this order
};

// What the movie list is made from: the rows of a timeline in row order, their instances in order.
struct KQExportLabel {
    std::string group;                         // empty: no group
    std::string name;
};
struct KQExportInstance {
    double start = 0;
    double duration = 0;
    bool selected = false;
    std::vector<KQExportLabel> labels;
    // The instance's drawing as archived, with the objects of the timeline's own drawing that show
    // during a selected instance; null when neither has one that is not empty.
    CFRef<CFDataRef> drawing;
};
struct KQExportRow {
    std::string name;
    std::vector<KQExportInstance> instances;
};


// Overwrite option: what to do when movies of the list exist in the chosen folder.
enum KQOverwriteOption : SInt32 { kOverwrite = 0, kCancelExport = 1, kChooseOtherFolder = 2 };

// Runs a program with an argument list; false when it cannot be started.
using KQScriptLauncher = std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

class KQInstanceMovieExportController {
public:
    KQInstanceMovieExportController();
    // For tests: the export queue and export list to use.
    KQInstanceMovieExportController(clipwright_controller_WX* queue, NSWindowController_mutliple_progress_WX* list);

    // The main menu's "Selected timeline instances...": a controller runs one ordinary export.
    static void runExportCommand();
    // The whole ordinary export of the front timeline.
    void runExport();
    // The rows of the timeline with their instances (deleted ones left out), in order.
    static std::vector<KQExportRow> rowsOfTimeline(Time_Line__& timeline);
    // Exports the selected instances as stand-alone movies, labels in their names, into the folder
    // "Brackwater" on the Desktop, one subfolder per row.
    void exportToBrackwater();

    bool flatten = true;          // stand-alone movies; false: reference movies
    SInt32 granularity = 1;       // 1: one movie per instance; 0: one per row
    bool canAddLabelsToFileNames() const { return granularity == 1; }
    bool shouldAddLabelsToFileNames() const { return canAddLabelsToFileNames() && addLabels_; }
    void setShouldAddLabelsToFileNames(bool add) { addLabels_ = add; }

    void loadOptionsFromUserDefaults();
    void saveOptionsToUserDefaults() const;

    // "InstanceMovieExportOptionsView", the folder panel's accessory view: the movie kind, one
    // movie per instance or per row, and labels in the file names (enabled only per instance).
    platform::AccessoryView optionsView() const;
    // Takes the options from the view's values.
    void takeOptions(const platform::AccessoryView& view);

    // A plain file name: the file-name blacklist and control characters removed from both parts,
    // the base cut so that the name has at most 254 characters and 254 bytes.
    static std::string sanitiseBaseName(const std::string& base, const std::string& extension);
    // Row name, "_" and the position in the row (from 1, at least four digits), then with labels
    // "_group>name" for each label.
    static std::string fileBaseNameForInstance(const std::string& rowName, UInt32 position,
                                               const std::vector<KQExportLabel>& labels, bool withLabels);
    std::vector<KQExportMovieFile> makeExportMoviesFromRows(const std::vector<KQExportRow>& rows) const;
    static bool doMoviesExist(const std::vector<KQExportMovieFile>& movies, const std::string& folder);

    // Asks for a folder (chooseFolder answers none on cancel) and builds the list until no movie
    // would overwrite a file or the user lets it; false when the export ends.
    bool getExportDirectory(std::string& folder, std::vector<KQExportMovieFile>& movies,
                            const std::vector<KQExportRow>& rows);
    KQOverwriteOption askUserForOverwriteOption();
    // Overwrite (0) or cancel (1); a stored answer is given at once.
    KQOverwriteOption overwriteOption();

    // The subfolder of a row name: a plain name, none for an empty name, "." or "..".
    static std::optional<std::string> subfolderForRowName(const std::string& rowName);
    // Writes every movie (per instance) stand-alone into its row's subfolder of the folder, at once
    // and in order; a movie whose row has no subfolder is not written, nor is one whose write
    // fails (the export id's row tells of it). After the last movie has been written, the bundle's
    // "SyncDevices" script is run with the folder as its argument, when present. The number
    // written.
    SInt32 writeBrackwaterMovies(const std::vector<KQExportMovieFile>& movies, QTMovie* source, const std::string& folder,
                                 UInt32 exportId = 0);
    // For tests: how scripts are started (the platform's child process by default).
    void setScriptLauncher(KQScriptLauncher launcher) { launchScript_ = std::move(launcher); }

    // Writes every movie of the list into the folder under one export id; stand-alone movies go
    // through the export queue, from movies of their cuts in a private folder that goes once the
    // export is over (completed, failed or cancelled): a movie whose cuts carry drawings, from its
    // cuts with the drawings burnt in. The export id.
    UInt32 writeMovies(const std::vector<KQExportMovieFile>& movies, QTMovie* source, const std::string& folder);

private:
    std::optional<std::string> runOpenPanelToGetExportDirectory();
    UInt32 createExportIdForDirectory(const std::string& folder, SInt32 total);
    void writeOutExportMovie(const KQExportMovieFile& movie, QTMovie* source, const std::string& folder, UInt32 exportId);

    clipwright_controller_WX* queue_;
    NSWindowController_mutliple_progress_WX* list_;
    void runSyncDevices(const std::string& folder);

    bool addLabels_ = true;
    KQScriptLauncher launchScript_;
    std::string workFolder_;      // private: the reference movies the queue flattens, the options file
    std::string optionsPath_;
    std::shared_ptr<std::vector<std::string>> madeFiles_;   // in the private folder, removed when the export is over
};
