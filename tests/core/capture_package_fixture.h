// A capture package made at test time, as a recorder leaves it: "Game.WQpkg" in a temporary folder
// with numbered movie parts of a test pattern (one second each) in its movie data folder, one
// cut-times record per part, and a reference movie of all parts built through the package helpers.
#pragma once

#include "core/files/capture_package.h"
#include "core/files/package_movie.h"
#include "files_test_folder.h"
#include "movie/package_movie_reference.h"
#include "platform/media/qtmovie.h"
#include "platform/media/export/test_pattern_writer.h"

#include <fstream>
#include <string>
#include <vector>

namespace capture_test {

namespace fs = std::filesystem;

inline std::string partName(int part)
{
    return CFStringToUTF8(PACKAGE__Get_captured_movie_part_name(part));
}

// A one-second test-pattern movie at path.
inline bool writePart(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    return platform::media::WriteTestPatternMovie(path.string(), {96, 64, 10, 10});
}

class CapturePackage {
public:
    CapturePackage(const files_test::TemporaryFolder& folder, int partCount)
        : package_(folder.folder("Game.WQpkg")), movieFolder_(folder.folder("Game.WQpkg/MOVIE DATA folder"))
    {
        for (int part = 1; part <= partCount; ++part) {
            parts_.push_back(movieFolder_ / partName(part));
            cutTimes_.push_back(QTMakeTime(600LL * part - 12, 600));
            if (!writePart(parts_.back()))
                ADD_FAILURE() << "could not write " << parts_.back();
        }
    }

    // One record per part, as the recorder appends them.
    void writeCutTimes() const
    {
        std::ofstream file(package_ / "cut_times.txt", std::ios::binary);
        for (std::size_t i = 0; i < parts_.size(); ++i)
            file << parts_[i].filename().string() << '\n' << CFStringToUTF8(QTStringFromTime(cutTimes_[i])) << "\n:\n";
    }

    // The package's reference movie: the first part saved as it, the others appended in turn.
    bool makeReferenceMovie() const
    {
        FSRef package = files_test::refOf(package_);
        QTMovie* first = QTMovie::movieWithURL(files_test::fileURL(parts_.front()));
        if (!first || KQPackageReplaceMovieRefenceInsidePackage(&package, first) != 0)
            return false;
        for (std::size_t i = 1; i < parts_.size(); ++i) {
            FSRef part = files_test::refOf(parts_[i]);
            FSRef movie{};
            double insertionTime = 0;
            if (PACKAGE__Add_Movie_Part_to_Movie_Reference_inside_package__1003(&package, &part, &movie, &insertionTime) != 0)
                return false;
        }
        return true;
    }

    const fs::path& package() const { return package_; }
    const fs::path& movieFolder() const { return movieFolder_; }
    const std::vector<fs::path>& parts() const { return parts_; }
    const std::vector<QTTime>& cutTimes() const { return cutTimes_; }

private:
    fs::path package_;
    fs::path movieFolder_;
    std::vector<fs::path> parts_;
    std::vector<QTTime> cutTimes_;
};

}  // namespace capture_test
