// What passes between the program and its export helpers: the export options file (a property-list
// dictionary that tells the export helper how to write a movie) and the names and keys of the
// notices the helpers and the export queue post. Depends on platform/cf and platform/appkit only,
// so that the helper programs can build it in.
#pragma once

#include "platform/cf/dictionary.h"

#include <optional>
#include <string>
#include <vector>

// Notices that cross process boundaries (posted by the helpers on the distributed centre).
inline constexpr const char* kExportProgressNotice = "com.ostrell.export_progress";
inline constexpr const char* kExportDoneNotice = "com.ostrell.export_done";
inline constexpr const char* kExportErrorNotice = "com.ostrell.export_error";
inline constexpr const char* kFlattenDoneNotice = "com.ostrell.flatten_done";
inline constexpr const char* kFlattenErrorNotice = "com.ostrell.flatten_error";

// The export helper's exit status when the export's drive is full (its other failures exit with 1).
inline constexpr int kExportDiskFullStatus = 28;

// Local notices between the export queue and the export list window.
inline constexpr const char* kExportCancelInfoNotice = "com.ostrell.export_cancel_info";
inline constexpr const char* kExportPauseInfoNotice = "com.ostrell.export_pause_info";
inline constexpr const char* kExportResumeInfoNotice = "com.ostrell.export_resume_info";
// The analyst starts an export that waits for the processor.
inline constexpr const char* kExportStartInfoNotice = "com.ostrell.export_start_info";
inline constexpr const char* kExportTerminatedNotice = "export_terminated";
inline constexpr const char* kProgressInfoNotice = "com.ostrell.progress_info";

// User-information keys of those notices.
inline constexpr const char* kNoticePercentKey = "percent";                  // number, 0 to 1
inline constexpr const char* kNoticeMoviePathKey = "movie_path";             // source movie path
inline constexpr const char* kNoticeMovieRateKey = "movie_rate";             // source bytes per second
inline constexpr const char* kNoticeSecondsDoneKey = "seconds_done";         // source seconds done
inline constexpr const char* kNoticeExportPathKey = "export_path";
inline constexpr const char* kNoticeCompressionOptionsPathKey = "compression_options_path";
inline constexpr const char* kNoticeErrorKey = "error";                      // error description
inline constexpr const char* kNoticeMovieRefPathKey = "movie_ref_path";      // flatten source
inline constexpr const char* kNoticeExportIdKey = "export_id";
inline constexpr const char* kNoticeExportPercentKey = "export_percent";
inline constexpr const char* kNoticePathKey = "path";
inline constexpr const char* kNoticeSourcePathKey = "source_path";
inline constexpr const char* kNoticeDeletePathKey = "delete_path";

// Keys of the export options file.
inline constexpr const char* kOptionsMovieTypeKey = "movie_type";                 // integer four-char code; 0: flatten
inline constexpr const char* kOptionsManufacturerTypeKey = "manufacturer_type";   // integer four-char code; 0: any
inline constexpr const char* kOptionsMovieSettingsKey = "movie_settings";         // data: serialised atom container
inline constexpr const char* kOptionsMovieExtensionKey = "movie_extension";       // string, e.g. "mov"
inline constexpr const char* kOptionsClipwrightPathKey = "clipwright_path";       // string
inline constexpr const char* kOptionsHintSettingsKey = "hint_settings";           // data: serialised atom container
inline constexpr const char* kOptionsFlattenExportKey = "flatten_export";         // boolean
inline constexpr const char* kOptionsAudioOffsetKey = "audio_offset";             // real, seconds
inline constexpr const char* kOptionsTransferSoundTracksKey = "transfer_sound_tracks";   // boolean

// The export options. A missing value is an empty optional.
struct ExportOptions {
    std::optional<UInt32> movie_type;
    std::optional<UInt32> manufacturer_type;
    std::optional<std::vector<UInt8>> movie_settings;
    std::optional<std::string> movie_extension;
    std::optional<std::string> clipwright_path;
    std::optional<std::vector<UInt8>> hint_settings;
    std::optional<bool> flatten_export;
    std::optional<double> audio_offset;
    std::optional<bool> transfer_sound_tracks;

    bool operator==(const ExportOptions&) const = default;
};

// The dictionary of the options, for callers that hand it on as a whole (new; the caller releases
// it). "manufacturer_type" first, when set; then the writers' order: "movie_type",
// "movie_extension", "clipwright_path", "flatten_export", "audio_offset", "transfer_sound_tracks",
// "movie_settings", "hint_settings", stopping at the first missing value of that order, so that a
// missing value and every later one are left out. Options with none of the package export's keys
// ("clipwright_path" to "transfer_sound_tracks") follow the movie layer's order: "movie_type",
// "movie_extension", "movie_settings", "hint_settings".
CFDictionaryRef createExportOptionsDictionary(const ExportOptions& options);
// The options of a dictionary; a value of the wrong type counts as missing. Null gives no values.
ExportOptions exportOptionsFromDictionary(CFDictionaryRef dictionary);

// Writes the options file as an XML property list, whole to a fresh name renamed over the path; a
// new file honours the umask. False on failure (an old file stays as it was).
bool writeExportOptionsFile(const ExportOptions& options, const std::string& path);
// Reads an options file (XML or binary property list, at most 16 MB); none when the file cannot
// be read or holds no dictionary.
std::optional<ExportOptions> readExportOptionsFile(const std::string& path);
