// A stand-alone movie package made from movie files: the package folder P (named N plus its
// extension) holds the movies, moved there as "MOVIE DATA folder/captured movie part 000001.mov" and
// on, a reference movie N.mov that plays them one after another, and an empty timeline N.TLcodes.
// The movie files are moved, not copied: afterwards they are no longer at their old place. The
// package is built in a fresh folder beside P and switched with P at the end: an item already at P
// is replaced then (the caller has asked the user), and a failure leaves P as it was and moves the
// movies back to their places. Folders get the permissions the umask allows. Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QTMovie;

namespace KQMoviePackageCreation {

// Told of the reference movie once its parts are in, before it is written.
using MovieRefCreatedHandler = std::function<void(QTMovie* referenceMovie)>;

// True when the package was made; false with error (in English) at the first step that failed.
bool createStandAloneMoviePackageWithMovieURLs(const std::vector<std::string>& movies, const std::string& package,
                                               std::string& error,
                                               const MovieRefCreatedHandler& movieRefCreatedHandler = {});

// Writes an empty timeline file at path, whole; false with error (in English) when it cannot.
bool writeEmptyTimeline(const std::string& path, std::string& error);

// The paths of a package: its reference movie and its timeline file.
std::string referenceMoviePath(const std::string& package);
std::string timelinePath(const std::string& package);

}  // namespace KQMoviePackageCreation
