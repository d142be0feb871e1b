// The capture package of a grabber-window recording: "<name>.<package extension>" holding the
// "MOVIE DATA folder" that receives the movie parts. The analyst names the movie in a save panel,
// or a quick start names it (the given name, else "movie" and today's date) and places it in the
// quick-capture folder. A name already used in the folder gets " (2)", " (3)"... before the
// extension; an existing item is never removed or reused. Main thread.
#pragma once

#include "platform/cf/date.h"

#include <string>

struct GrabberPackage {
    std::string package;     // the package folder
    std::string movieData;   // its "MOVIE DATA folder"
    std::string name;        // the movie name: the package's name without its extension
};

// "movie" (translated) and the day in the user's medium date style, every "/" and "," a space and
// double spaces made single: "movie Mar 3 2009".
std::string GRABBER__Default_Movie_Name(CFAbsoluteTime now);
// The typed name with each of , ? [ ] / = + < > ; : | * " \ replaced by a space.
std::string GRABBER__Cleaned_Movie_Name(const std::string& typed);

// Makes the package of the movie name in the folder, numbered when the name is taken (up to 9999),
// and its movie data folder. False with a readable reason when the folder is missing or nothing
// could be made.
bool GRABBER__Create_Package(const std::string& folder, const std::string& name, GrabberPackage& package,
                             std::string& reason);

// The folder of quick starts: the Capture pane's "CAPTURE__quick_capture_save_folder", or the
// Desktop when that folder does not exist ("" when there is no Desktop either).
std::string GRABBER__Quick_Start_Folder();

// The save panel of a new recording: 0 with the package made; -1 when cancelled or when it could
// not be made (said to the analyst).
SInt32 GRABBER__Ask_and_Create_Package(GrabberPackage& package);

// The menu command: asks for the folder of quick starts, writes it to the preferences file
// "Default quickstart capture directory" and makes it the Capture pane's quick-capture folder,
// which every quick start reads. 0; -1 when cancelled.
SInt32 CAPTURE__Quick_start__Set_Default_Directory();
