// Making a stand-alone movie package from movie files.
#include "importers/shared/movie_package_creation.h"

#include "movie/movie_saving.h"
#include "movie/qtmovie_files.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/array.h"
#include "platform/cf/plist.h"
#include "platform/cf/url.h"
#include "platform/media/qtmovie.h"
#include "platform/saving/replacement_file.h"
#include "platform/saving/replacement_package.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace KQMoviePackageCreation {

namespace {

namespace fs = std::filesystem;

std::string baseName(const std::string& package)
{
    return fs::path(package).stem().string();
}

CFRef<CFURLRef> fileURL(const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
}

std::string partName(std::size_t number)
{
    char name[64];
    std::snprintf(name, sizeof name, "captured movie part %06zu.mov", number);
    return name;
}

// Renames the file, or across volumes copies it whole under a fresh name and deletes the source.
bool moveFile(const fs::path& from, const fs::path& to, std::string& error)
{
    if (platform::saving::moveFileReplacing(from.string(), to.string()))
        return true;
    error = "The movie \"" + from.string() + "\" could not be moved into the package: " + std::strerror(errno);
    return false;
}

bool writeReferenceMovie(const std::vector<fs::path>& parts, const std::string& path, std::string& error,
                         const MovieRefCreatedHandler& movieRefCreatedHandler)
{
    const auto urls = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const fs::path& part : parts)
        CFArrayAppendValue(urls.get(), fileURL(part.string()).get());
    NSSize size{0, 0};
    const auto movie = CFRef<QTMovie*>::adopt(QTMOVIE_Create_from_Array_of_URLs(urls.get(), &size));
    if (movie && movieRefCreatedHandler)
        movieRefCreatedHandler(movie.get());
    if (!movie || QTMOVIE__Save_as_Reference_Movie__NSURL(movie.get(), fileURL(path).get()) != 0 || !fs::exists(path)) {
        error = "The reference movie of the package could not be written.";
        return false;
    }
    return true;
}

}  // namespace

bool writeEmptyTimeline(const std::string& path, std::string& error)
{
    Time_Line__ empty;
    const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&empty));
    const auto data = CFRef<CFDataRef>::adopt(
        dictionary ? CFPropertyListCreateData(nullptr, dictionary.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr) : nullptr);
    if (!platform::writeDataToFileAtomically(data.get(), path)) {
        error = "The timeline of the package could not be written.";
        return false;
    }
    return true;
}

std::string referenceMoviePath(const std::string& package)
{
    return (fs::path(package) / (baseName(package) + ".mov")).string();
}

std::string timelinePath(const std::string& package)
{
    return (fs::path(package) / (baseName(package) + ".TLcodes")).string();
}

bool createStandAloneMoviePackageWithMovieURLs(const std::vector<std::string>& movies, const std::string& package,
                                               std::string& error, const MovieRefCreatedHandler& movieRefCreatedHandler)
{
    if (movies.empty()) {
        error = "No movie was given.";
        return false;
    }
    // Built beside the package and switched with it at the end, so that a failure leaves the old
    // package as it was and puts the movies back where they came from.
    platform::saving::ReplacementPackage built(package);
    std::error_code failure;
    const fs::path folder = fs::path(built.path()) / "MOVIE DATA folder";
    if (!built.valid() || !fs::create_directories(folder, failure)) {
        error = "The package \"" + package + "\" could not be made: "
                + (failure ? failure.message() : std::string("no folder beside it"));
        return false;
    }
    std::vector<fs::path> parts;
    auto moveBack = [&] {
        std::string ignored;
        for (std::size_t i = 0; i < parts.size(); ++i)
            moveFile(parts[i], movies[i], ignored);
    };
    for (const std::string& movie : movies) {
        const fs::path part = folder / partName(parts.size() + 1);
        if (!moveFile(movie, part, error)) {
            moveBack();
            return false;
        }
        parts.push_back(part);
    }
    const std::string name = baseName(package);
    if (!writeReferenceMovie(parts, (fs::path(built.path()) / (name + ".mov")).string(), error, movieRefCreatedHandler)
        || !writeEmptyTimeline((fs::path(built.path()) / (name + ".TLcodes")).string(), error)) {
        moveBack();
        return false;
    }
    if (!built.commit()) {
        error = "The package \"" + package + "\" could not be put in place.";
        moveBack();
        return false;
    }
    return true;
}

}  // namespace KQMoviePackageCreation
