// The desktop's file viewer. Main thread.
#pragma once

#include "platform/appkit/image.h"
#include "platform/appkit/services/process.h"
#include "platform/cf/base.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Opens the folder of the file in the desktop's file viewer; false when the file is not there or
// no viewer could be asked.
bool selectFileInFileViewer(const std::string& path);

// Opens the file with the desktop's default application for its type, through the desktop's opener
// (xdg-open); false when the opener could not be started. An opener that starts and then finds no
// application for the file (or fails to start it) calls whenNotOpened later, on the main thread.
// The opener is not waited for: an application it keeps in the foreground goes on after we quit.
bool openWithDefaultApplication(const std::string& path, std::function<void()> whenNotOpened = {});
// Opens a web address (http or https only) in the desktop's web browser; false for any other
// address and when no browser could be asked.
bool openWebAddress(const std::string& address);

// Opens the address (a URL of any scheme) with the application that the desktop names for its
// scheme: the default of "x-scheme-handler/<scheme>" in the mimeapps.list files, else
// the first desktop entry whose MimeType lists it. The entry's Exec line is started detached, with
// the address as one argument in place of its %u (or %U, %f, %F), appended when it has none. False,
// nothing started, when no entry handles the scheme or its program cannot be started.
bool openAddressWithSchemeHandler(const std::string& address);
// The desktop entry file that handles the scheme ("" when none): as openAddressWithSchemeHandler
// finds it.
std::string schemeHandlerEntry(const std::string& scheme);
// The arguments of a desktop entry's Exec line for the address: the line split as the desktop
// entry rules quote it, %u %U %f %F replaced by the address, the other field codes dropped and
// "%%" kept as "%"; the address appended when the line names none. Empty for an empty line.
std::vector<std::string> schemeHandlerArguments(const std::string& execLine, const std::string& address);

// Starts the program at applicationPath, detached from us, with the file's path as its one
// argument: the application opens the document. An application folder "Name.app" stands for its
// program "Name.app/Name". The launch is not awaited. False, with a reason in *error when given,
// when the program is missing, not executable or cannot be started.
bool openFileWithApplication(const std::string& path, const std::string& applicationPath, std::string* error = nullptr);

// A running program of this user: its process and the program file it runs.
struct RunningApplication {
    ProcessID processIdentifier = 0;
    std::string executablePath;
    // The application folder ("Name.app") that holds the program file; empty when none does.
    std::string bundlePath() const;
};
// This user's running programs, in no particular order; those whose program file cannot be read
// are left out.
std::vector<RunningApplication> runningApplications();
// Asks the process to quit (SIGTERM, which it may answer by saving and ending), not a forced end.
// False when no process of this user runs under the id.
bool terminateApplication(ProcessID processIdentifier);

// The desktop's icon of the file's type, 64 pixels square: the type is told by the file's content
// when it exists, else by its name. Null for an empty path and when the icon theme has no icon for the type.
CFRef<NSImage*> iconForFile(const std::string& path);

}  // namespace platform
