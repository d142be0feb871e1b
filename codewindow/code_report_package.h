// The code report package: a folder with the extension "codereport" holding "info.json" (its
// movies with their angle files and segment start times), "version.json", a "QuickLook" folder,
// a "webview" folder for the report page and a "movies" folder with one file per angle of every
// movie (name_<angle>.<extension>). Also the small file utilities the code reports share: JSON
// text, atomic writes and the size of a folder. Main thread.
#pragma once

#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One movie of a report: where each segment starts in it (seconds) and one movie per angle.
struct KQCodeReportPackageMovie {
    std::vector<double> segmentStartTimes;
    std::vector<CFRef<QTMovie*>> angleMovies;
};

// Success, or the reason of the failure.
using KQCodeReportCompletion = std::function<void(bool success, const std::string& error)>;

class KQCodeReportPackage {
public:
    // movieFileExtension: without its dot; empty gives "mov".
    KQCodeReportPackage(std::string packageDir, std::map<std::string, KQCodeReportPackageMovie> moviesByName,
                        std::string movieFileExtension);

    // Writes the whole package, replacing one that is there, and calls back once. A failing step
    // removes the package folder; the parent folder is never made.
    void writeWithCallback(const KQCodeReportCompletion& callback) const;

    const std::string& packageDir() const { return m_packageDir; }
    std::string packageWebViewDir() const { return m_packageDir + "/webview"; }
    std::string packageMoviesDir() const { return m_packageDir + "/movies"; }
    std::string packageQuickLookDir() const { return m_packageDir + "/QuickLook"; }
    std::string movieFileExtension() const { return m_movieFileExtension.empty() ? "mov" : m_movieFileExtension; }
    std::string movieURLForAngle_ofMovieNamed(std::size_t angle, const std::string& name) const;
    // The "info.json" text.
    std::string infoJSON() const;
    static const char* fileExtension() { return "codereport"; }

private:
    std::optional<std::string> innerWrite() const;
    std::optional<std::string> exportMovies() const;

    std::string m_packageDir;
    std::map<std::string, KQCodeReportPackageMovie> m_moviesByName;
    std::string m_movieFileExtension;
};

// A JSON string literal of the UTF-8 text, quotes included.
std::string KQJSONString(std::string_view text);
// A JSON number: integers without a point, other values with up to 17 significant digits.
std::string KQJSONNumber(double value);
// Removes whatever is at the path (a folder with its content); the reason of a failure, or nothing.
std::optional<std::string> KQRemoveExisting(const std::string& path);
// Writes the bytes through a temporary file beside the target; the reason of a failure, or nothing.
std::optional<std::string> KQWriteFileAtomically(const std::string& path, std::string_view bytes);
// The bytes of every file below the folder, hidden files and folders left out; nothing (with the
// reason) when the folder cannot be listed.
std::optional<UInt64> KQDirectoryFileSize(const std::string& folder, std::string* error);
