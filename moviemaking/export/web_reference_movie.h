// The web reference movie: a movie file whose only content is a movie atom of alternate-movie
// descriptors, so that a player picks one of three versions of a movie lying in the same folder,
// named by file name: the first for any player (data rate 2800), the 3gp version for mobile players
// (11200) and the third for mobile players on fast links (100000). Written whole to a temporary
// name and renamed over any file at the location. Any thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/url.h"

#include <string>
#include <string_view>

// The bytes of the file: moov { rmra { rmda(first), rmda(mobile 3gp), rmda(mobile fast) } }.
std::string KQWebReferenceMovieBytes(std::string_view first, std::string_view fast, std::string_view mobile);
// Appends one rmda atom: the file name's data reference, its data rate and, with versionCheck, the
// mobile player check.
void write_rmda(std::string& file, std::string_view name, bool versionCheck, UInt32 dataRate);
// Writes the file at the URL; logs and writes nothing when the URL names no local path.
void save_web_movie(CFURLRef movieURL, CFStringRef first, CFStringRef fast, CFStringRef mobile);
