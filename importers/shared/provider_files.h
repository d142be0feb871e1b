// What the file importers of providers share: the file chosen in the open panel and the texts of
// the bytes they read. Main thread only.
#pragma once

#include "core/text/text_file_primitives.h"
#include "platform/cf/string.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

class Time_Line__;
struct MovieRecord;
class progress_simple_class;

// The file opened for reading and closed when it ends.
class ChampionFile {
public:
    explicit ChampionFile(const std::string& path) { error_ = FS_Open_File(path.c_str(), false, file_); }
    ~ChampionFile()
    {
        if (error_ == noErr)
            std::ignore = FS_Close_File(file_);
    }
    ChampionFile(const ChampionFile&) = delete;
    ChampionFile& operator=(const ChampionFile&) = delete;
    [[nodiscard]] OSErr error() const { return error_; }
    FSIORefNum file() const { return file_; }
    [[nodiscard]] OSErr close()
    {
        error_ = fnfErr;
        return FS_Close_File(file_);
    }

private:
    FSIORefNum file_ = 0;
    OSErr error_ = noErr;
};

// The path chosen in the open panel titled with the translated prompt; empty when cancelled.
std::string IMPORT__Choose_File(CFStringRef prompt);
// The bytes as UTF-8, or as Mac Roman when they are no UTF-8.
CFRef<CFStringRef> IMPORT__Text_of_Bytes(std::string_view bytes);
// The message "Cannot open file '**1**'.  Error: **2**." with the file's name and the error number.
void IMPORT__Show_Cannot_Open(const std::string& path, long error);
// The source movie of the front timeline window; null, after the message "Please create a timeline
// with an attached movie before importing.", when there is none.
MovieRecord* IMPORT__Front_Timeline_Movie();
// The file's name (without its extension when asked), cut to 30 characters: a new timeline's title.
CFRef<CFStringRef> IMPORT__File_Title(const std::string& path, bool without_extension = false);
// A new timeline window with that title, shown and selected; null when none could be made.
WindowRef IMPORT__New_Titled_Timeline(CFStringRef title);
// Closes the timeline window of an import that took no instance, without a save question, and
// tells that the file holds no data of the kind (logged); false, doing nothing, when it took some.
bool IMPORT__Discard_If_Empty(WindowRef window, const std::string& path, CFStringRef kind);
// After an import of the file into the window, which held `before` instances: when it took none,
// the window goes if the import made it, and the analyst is told that the file holds no data of
// the kind; true then.
bool IMPORT__Nothing_Imported(WindowRef window, bool made, long before, const std::string& path, CFStringRef kind);
// A player-rows timeline finished: instances sorted and merged, view and labels menu brought up to
// date, rows sorted by name and then by colour.
void IMPORT__Finish_Player_Timeline(WindowRef window);

// The small progress window of a provider import: 300 x 80, centred, without Cancel, drawn at 0
// with "Importing ..." when made and closed when destroyed.
class IMPORT__Progress {
public:
    explicit IMPORT__Progress(SInt32 maximum);
    ~IMPORT__Progress();
    IMPORT__Progress(const IMPORT__Progress&) = delete;
    IMPORT__Progress& operator=(const IMPORT__Progress&) = delete;
    // One step more; the bar (and a non-empty message) redrawn when 0.1 s passed since the last.
    void step(CFStringRef message = nullptr);
    // The bar full.
    void finish();

private:
    std::unique_ptr<progress_simple_class> window_;
    double lastDrawn_;
};

// Hands one line of a provider file to its importer.
using IMPORT__Line_Handler = std::function<void(Time_Line__& timeline, const std::string& line)>;
// A new titled timeline filled from the file's lines (each cut at a CR, LF or tab, at most 9,999
// characters; the line at the end of the file is still handled) until line_limit lines or the
// Escape key, then finished as a player-rows timeline. A file that cannot be opened gets its message
// and makes no timeline; one whose lines give no instance of the kind is told and its timeline
// goes. With progress, a window "Importing ..." counts the lines against the file's size. 0.
SInt32 IMPORT__Read_Lines_into_New_Timeline(const std::string& path, CFStringRef title, CFStringRef kind,
                                            SInt32 line_limit, const IMPORT__Line_Handler& handle_line,
                                            bool progress = false);
