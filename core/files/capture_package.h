// The capture package: names of the files and folders inside it, the cut-times file, and its
// numbered movie parts.
//
// A recorder writes "captured movie part %06d.mov" files into "MOVIE DATA folder" and, after each
// part, one record of three lines to "cut_times.txt": the part's file name, its cut time as a
// QTTime string (platform/media/qttime.h) and ":". Both readers of the file take line feeds,
// carriage returns, carriage return + line feed pairs and the other Unicode line ends as one line
// end each, and a damaged stretch (a group whose third line is not ":") costs only itself: the
// reading moves on one line at a time until records line up again.
//
// Cocoa results are autoreleased; arrays named as string arrays are owned by the caller with
// their strings (CFRelease_Array_and_contents). No state: any thread.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/url.h"
#include "platform/media/qttime.h"
#include "platform/toolbox/files.h"

// "MOVIE DATA folder".
extern CFStringRef g_MOVIE_DATA_folder_name_cfStr_v2;

// Class methods of the string category NSString(NSString_capture_WX); the instance methods take
// their receiver, a package path, as first argument.
class NSString_capture_WX {
public:
    static CFStringRef q_CAPT_date_format();                 // "yyyy-MM-dd HH:mm:ss.SS Z"
    static CFStringRef q_CAPT_movie_package_extension();     // "WQpkg"
    // The full path of the package's movie; null when the package holds none; the bare name
    // "movie reference.mov" when the URL names no reachable item.
    static CFStringRef q_CAPT_movie_file_path(CFURLRef package);
    static CFStringRef q_CAPT_movie_url_path(CFURLRef package);   // the same, percent-escaped
    static CFStringRef q_CAPT_cut_times_file_name();         // "cut_times.txt"
    static CFStringRef q_CAPT_movie_folder_name();           // "MOVIE DATA folder"
    static CFStringRef q_CAPT_movie_folder_url_name();       // "MOVIE%20DATA%20folder"
    static CFStringRef q_CAPT_export_folder_name();          // "EXPORT DATA folder"
    static CFStringRef q_CAPT_export_folder_url_name();      // "EXPORT%20DATA%20folder"
    static CFStringRef q_CAPT_movie_information_file_url_name();    // "movie_information.plist"
    static CFStringRef q_CAPT_movie_information_file_path_name();   // "movie_information.plist"
    static CFStringRef q_CAPT_export_information_file_name();       // "export_information.plist"
    // "captured movie part %06d.mov"; its path relative to the package; that path percent-escaped.
    static CFStringRef q_CAPT_movie_filename_using_part_count(SInt32 part);
    static CFStringRef q_CAPT_movie_path_using_part_count(SInt32 part);
    static CFStringRef q_CAPT_movie_url_name_using_part_count(SInt32 part);
    static CFStringRef q_CAPT_compression_options();         // "compression_options"

    // ".../Match.WQpkg" gives "Match.mov"; and ".../Match.WQpkg/Match.mov".
    static CFStringRef q_CAPT_timeline_movie_file_name(CFStringRef self);
    static CFStringRef q_CAPT_timeline_movie(CFStringRef self);
    // The path's extension is a movie package's; is exactly "TLcodes" or "TLshare"; either.
    static bool q_valid_movie_package(CFStringRef self);
    static bool q_valid_timeline(CFStringRef self);
    static bool q_valid_movie_package_or_timeline(CFStringRef self);
};

// Class methods of the array category NSArray(NSArray_WX).
class NSArray_WX {
public:
    // "GZpkg", "WQpkg", "ZBpkg", "GZrf", "WQrf", "ZBrf", "Refpg"; the same then "TLcodes", "TLshare".
    static CFArrayRef q_valid_movie_packages();
    static CFArrayRef q_valid_movie_packages_or_timeline();
};

// Class method of the array category NSArray(NSArray_cut_times_WX).
class NSArray_cut_times_WX {
public:
    // The records of the cut-times file at path, in file order, as {"file", "cut_time"}
    // dictionaries of strings; null when the file cannot be read, or (with the system log line
    // "read_cut_times_from_capture: Unable to read string") is not UTF-8. Each damaged stretch
    // gives the system log line "read_cut_times_from_capture: Confirmation character missing".
    static CFArrayRef read_cut_times_from_capture(CFStringRef path);
};

// The cut time of the first record whose "file" equals the name exactly; QTZeroTime when none.
QTTime cut_time_for_movie_file_name(CFArrayRef cutTimes, CFStringRef fileName);

// "captured movie part %06ld.mov" for the part number; autoreleased.
CFStringRef PACKAGE__Get_captured_movie_part_name(SInt32 part);
// The cut-time lines of the package's records, in order; null when the file cannot be read.
CFArrayRef PACKAGE__Get_Array_of_CUT_Times(CFURLRef package);
// The cut time of the part at index (from 0); QTZeroTime for a negative index or no records, and
// with pastEnd set when the index lies beyond the records.
QTTime KQPackageGetCutTimeForMoviePart(CFURLRef package, SInt32 index, bool& pastEnd);
// The plain paths (package path + "/MOVIE DATA folder/" + name) of every item of the movie data
// folder, in listing order; null when it cannot be listed.
CFArrayRef PACKAGE__Get_Array_of_movie_parts_from_package(CFURLRef package);
// *parts = a new string array of the file URL strings of the ".mov" items (extension in any case)
// of the movie data folder, sorted by plain string comparison (part 000001 first). -1 when the
// package has no URL; 0 otherwise, *parts left as it was when the folder cannot be listed.
SInt32 PACKAGE__Get_Array_of_movie_parts_from_package(const FSRef* package, CFArrayRef* parts);
// Puts the file URL string of the package's movie data folder (ending in "/") in front of every
// non-empty mutable string of the array (percent-escaped part names). -1 when the package does
// not exist or the array is null; the platform's error when the folder cannot be found.
SInt32 TIMELINE_SHARE__Insert_full_path_at_start_for_Array_of_movie_parts(const FSRef* package, CFMutableArrayRef parts);
