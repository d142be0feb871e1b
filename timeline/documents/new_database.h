// New empty databases: a movie package (or a reference package) made at a place the user chooses,
// remembered for the database export. Main thread.
#pragma once

#include "platform/cf/types.h"

// kind 1: a reference database ("Reference database", extension "Refpg"); any other: a database
// ("Database", the movie package extension). Asks for the place, makes the empty package and
// remembers its URL (none when cancelled) for the database export; no timeline window stays open.
// 0.
SInt32 DATABASE__Create_New_Empty_Data_Base__v2_1105(long kind);
SInt32 DATABASE__Create_New_Empty_Data_Base(long kind);
