// Names of new capture packages for the older recorder: the folder capture panels open in, and a
// package name not yet used in a folder, made from a given file name, from the quick-capture name
// preference ("Game0001") or from the date ("movie 24 06 2011", "movie 24 06 2011 (2)").
// Candidates are numbered from 1 up to 20,000; when every one is taken the answer is empty, so
// that no caller ever records over an earlier capture. Any thread.
#pragma once

#include <string>

class RecorderPackageNames {
public:
    // The user default "NSNavLastRootDirectory" with "~" expanded, else "~/Movies/" expanded.
    static std::string get_default_dir();
    // "base.ext", then "base (n).ext"; the file name's own extension, else the movie package one.
    static std::string get_new_filename_with_dir_default_file_name(const std::string& folder, const std::string& fileName);
    // From the Capture preference quick_capture_file_name ("%s%04d.ext"), else from the date.
    static std::string get_new_filename(const std::string& folder);
    // The name with the characters not allowed in file names removed.
    static std::string cleaned_file_name(const std::string& name);

    static constexpr int kMaximumCandidates = 20000;
};
