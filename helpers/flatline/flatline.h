// Flatline: turns one reference movie into one self-contained movie in a process of its own,
// without a window.
//   Flatline movie_ref_path export_path
// Up to 6 attempts: a movie that does not load is tried again at once; a failed or empty write
// waits 1, 2, 4, ... 32 seconds before the next attempt. Success posts "com.ostrell.flatten_done"
// and exits 0. After the last failure it posts "com.ostrell.flatten_error", copies the reference
// movie to the export path (the reference itself stays where it was, so the caller can put it
// back) and exits 1. Fewer than two arguments post the error and exit 1 as well. Notices go out
// as distributed notifications, delivered at once; written files appear only complete (fresh
// name, then renamed) with the user's umask.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

#include <functional>
#include <string>
#include <vector>

// How one attempt at flattening ended, with the error's description when it failed.
struct FlattenAttempt {
    enum class Step { written, notLoaded, notWritten };
    Step step = Step::written;
    std::string error;
};

// What the program does to the outside, injectable for tests.
struct FlatlineServices {
    // Posts a distributed notification with no object, delivered at once.
    std::function<void(CFStringRef name, CFDictionaryRef userInfo)> post;
    std::function<void(int seconds)> sleep;
    std::function<void(const std::string& line)> log;   // standard error
    // Writes the movie at source flattened to destination.
    std::function<FlattenAttempt(const std::string& source, const std::string& destination)> flatten;
    // Copies the file at source to destination whole; empty on success, else the error's description.
    std::function<std::string(const std::string& source, const std::string& destination)> copy;
};

// Flattening and copying through the platform's movies and files.
FlattenAttempt Flatline_flattenMovie(const std::string& source, const std::string& destination);
std::string Flatline_copyFile(const std::string& source, const std::string& destination);

// Runs the program on its arguments (after the program's own path); the exit status.
int Flatline_main(const std::vector<std::string>& arguments, const FlatlineServices& services);
