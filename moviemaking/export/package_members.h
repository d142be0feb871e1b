// The members of a timeline package that its conversion reads and writes, and the listing of its
// movie folders. Main thread.
#pragma once

#include "platform/media/qttime.h"

#include <optional>
#include <string>
#include <vector>

namespace package_members {

std::string movieFolder(const std::string& package);     // "MOVIE DATA folder"
std::string exportFolder(const std::string& package);    // "EXPORT DATA folder"
std::string optionsFile(const std::string& package);     // "compression_options"
std::string packageMovie(const std::string& package);    // the package's name with the extension "mov"
std::string cutTimesFile(const std::string& package);    // "cut_times.txt"
// The names in the folder, in listing order; none (with the reason) when it cannot be listed.
std::optional<std::vector<std::string>> names(const std::string& folder, std::string& reason);
// Whether the name's extension is "mov".
bool isMovieName(const std::string& name);
// The movie names among the names, in case-insensitive order.
std::vector<std::string> sortedMovieNames(std::vector<std::string> names);
// Whether the path names an existing folder with a movie package's extension.
bool isMoviePackage(const std::string& path);

// The sum of two times in the first one's time scale (the second's when the first is zero).
QTTime addTimes(QTTime a, QTTime b);
// The time in the time scale, rounded.
long long valueInScale(QTTime time, long timeScale);

}  // namespace package_members
