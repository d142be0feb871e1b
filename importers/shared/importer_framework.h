// The common sequence of the file and clipboard importers: optionally a file chosen in an open
// panel, optionally a modal options step, then a new hidden timeline window that the concrete
// importer fills; on success the window is fitted, tidied, shown and an analytics line written;
// on failure the window is thrown away without a save question and the error shown. A menu
// command makes the importer, runs it and lets it go. Main thread only.
#pragma once

#include "platform/appkit/controls/prompt.h"
#include "platform/cf/error.h"
#include "platform/cf/string.h"

#include <optional>
#include <string>

class ImportTimeline;

class Importer_XB {
public:
    virtual ~Importer_XB() = default;

    virtual void f_runImport();
    // The options step, run modally: nothing when the importer has none, else true when the user
    // confirmed and false when he cancelled. It returns only once its window is gone.
    virtual std::optional<bool> f_runOptionsWindow() { return std::nullopt; }
    // The import proper: a new timeline, filled, then shown or discarded.
    virtual void f_confirmImport();
    virtual void f_cancelImport() {}
    // Fills the new timeline; false with an error (autoreleased) when the import failed.
    virtual bool f_populateTimeline_error(ImportTimeline& timeline, NSError** error) = 0;
    // The new window's title, or null.
    virtual CFStringRef f_importedDataTitle() = 0;
    void f_tidyTimelineAfterImport(ImportTimeline& timeline);
    void f_resizeTimelineForBestFit(ImportTimeline& timeline);

protected:
    // The analytics function of a successful import.
    virtual const char* analyticsFunction() const { return "Paste_ESPN_Web_Stats"; }
};

class FileImporter_XB : public Importer_XB {
public:
    // The open panel first, offered again after every file the importer refuses.
    void f_runImport() override;
    // The chosen file (a POSIX path) read and checked; false with an error, or without one for
    // "The selected file is invalid.".
    virtual bool f_userChoseFile_error(const std::string& path, NSError** error) { return true; }

protected:
    const char* analyticsFunction() const override { return "Generic_CSV"; }
};

// The importers of text copied to the clipboard: the fill reads the clipboard's text and hands it
// on; no text, or an empty one, fails with "Could not get data from the pasteboard".
class PasteboardImporter_XB : public Importer_XB {
public:
    bool f_populateTimeline_error(ImportTimeline& timeline, NSError** error) override;
    virtual bool f_populateTimeline_fromPasteboardString_error(ImportTimeline& timeline, CFStringRef text,
                                                               NSError** error) = 0;
};

// Shows the error's description and recovery suggestion in a modal alert of the style.
void runAlertForError(NSError* error, platform::AlertStyle style);
