// Movie packages recognised by name: a folder that keeps one movie with the timeline coded on it.
// Stand-alone packages end ".GZpkg", ".WQpkg" or ".ZBpkg", reference packages "GZrf", "WQrf" or
// "ZBrf", database reference packages "Refpg"; multi-cell packages end ".MCtxt" or ".MStxt".
// Any thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/types.h"

#include <string>
#include <vector>

// The package extensions, without dots, as Is_FSRef_a_GZ_PACKAGE compares them.
std::vector<std::string> PACKAGE__Folder_Extensions();

// True when the item's extension is exactly (letter case included) one of the package extensions.
bool Is_FSRef_a_GZ_PACKAGE(const FSRef* ref);

// True when the length-prefixed name ends, in any letter case, with ".GZpkg", ".WQpkg", ".ZBpkg",
// "GZrf", "WQrf", "ZBrf" or "Refpg" (the last four without a dot before them).
bool Does_Name_End_with_GZ__MOVIE_TIMELINE_PACKAGE__ID(ConstStr255Param name);
// The same, or the name ends, in any letter case, with ".MStxt" or ".MCtxt".
bool Does_Name_End_with_ANY_type_of_GZ_PACKAGE__ID(ConstStr255Param name);

// True when the item's parent folder has a movie-timeline package name. False for an empty
// file reference or when the item or its parent cannot be found.
bool Parent_is_GZ_PACKAGE(const FSSpec* item, long unused = 0);
