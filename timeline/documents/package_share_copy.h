// The command "Share and copy package...": asks for a movie package and for the place of its copy,
// copies the package there file by file (only what is missing or different at the destination)
// and follows the copy's share file, when it has one, as a shared capture timeline. Main thread.
#pragma once

#include "platform/cf/types.h"

#include <optional>
#include <string>
#include <vector>

// The command. 0.
SInt32 TIMELINE_SHARE__Share_and_copy_package_905();

// Runs the two panels: from receives the chosen package, to the chosen place of the copy; each
// stays empty when its panel is cancelled (the second panel opens only after the first was
// confirmed). 0.
SInt32 TIMELINE_SHARE__Share_and_copy_package___get_from_to_PATHS__905(std::string& from, std::string& to);

// Whether the file name must be copied from from_folder to to_folder, given the names present at
// the destination (null: unknown). 1 when the name is missing there, or when the source is a file
// whose size differs, or (for a name holding ".plist", or a ".mov" lying directly in a movie
// package) whose modification date differs; 0 otherwise, also for a source that is missing or a
// folder, or when no name or no list is given.
SInt32 TIMELINE_SHARE__Is_destination_file_DIFFERENT_or_NON_EXISTENT(const std::string& from_folder, const std::string& to_folder,
                                                                    const std::string& name,
                                                                    const std::vector<std::string>* names_at_destination);

// Copies the package folder's files into the destination folder (made when missing) by the rule
// above, folders included; each file is written beside its place and moved there whole, with the
// source's permissions and modification date. Nothing is copied into the package itself or a
// folder inside it. True when everything that had to be copied was.
bool TIMELINE_SHARE__Copy_Package(const std::string& from, const std::string& to);
