#include "codewindow/code_report_package.h"

#include "platform/appkit/services/file_data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr UInt32 kDefaultMovieExporter = 0x4D345650;   // 'M4VP'
constexpr double kPackageVersion = 0.0;

std::optional<std::string> makeFolder(const std::string& path)
{
    std::error_code failure;
    if (!fs::create_directory(path, failure) || failure)
        return failure ? failure.message() : std::string("a file of that name is in the way");
    return std::nullopt;
}

// Writes the movie self-contained through the export of the default exporter.
std::optional<std::string> exportMovie(QTMovie* movie, const std::string& path)
{
    const UInt32 type = kDefaultMovieExporter;
    const auto typeNumber = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &type));
    const void* keys[] = {QTMovieExport, QTMovieExportType};
    const void* values[] = {kCFBooleanTrue, typeNumber.get()};
    const auto attributes = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto target = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    CFErrorRef error = nullptr;
    if (movie && movie->writeToFile_withAttributes_error(target.get(), attributes.get(), &error))
        return std::nullopt;
    std::string why = "the movie could not be written to " + path;
    if (error) {
        const auto text = CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error));
        why += ": " + CFStringToUTF8(text.get());
        CFRelease(error);
    }
    return why;
}

}  // namespace

std::string KQJSONString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string KQJSONNumber(double value)
{
    char text[32];
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.17g", std::isfinite(value) ? value : 0.0);
    return text;
}

std::optional<std::string> KQRemoveExisting(const std::string& path)
{
    std::error_code failure;
    const fs::file_status there = fs::symlink_status(path, failure);
    if (there.type() == fs::file_type::not_found)
        return std::nullopt;
    if (!failure)
        fs::remove_all(path, failure);
    if (failure)
        return path + ": " + failure.message();
    return std::nullopt;
}

std::optional<std::string> KQWriteFileAtomically(const std::string& path, std::string_view bytes)
{
    int failure = 0;
    if (!platform::writeBytesToFileAtomically(bytes, path, &failure))
        return "could not write " + path + ": " + std::strerror(failure);
    return std::nullopt;
}

std::optional<UInt64> KQDirectoryFileSize(const std::string& folder, std::string* error)
{
    UInt64 total = 0;
    std::error_code failure;
    for (fs::directory_iterator entry(folder, failure), end; !failure && entry != end; entry.increment(failure)) {
        if (entry->path().filename().string().starts_with('.'))
            continue;
        if (entry->is_directory(failure)) {
            const std::optional<UInt64> inner = KQDirectoryFileSize(entry->path().string(), error);
            if (!inner)
                return std::nullopt;
            total += *inner;
        } else if (entry->is_regular_file(failure)) {
            total += entry->file_size(failure);
        }
    }
    if (failure) {
        if (error)
            *error = folder + ": " + failure.message();
        return std::nullopt;
    }
    return total;
}

KQCodeReportPackage::KQCodeReportPackage(std::string packageDir, std::map<std::string, KQCodeReportPackageMovie> moviesByName,
                                         std::string movieFileExtension)
    : m_packageDir(std::move(packageDir)),
      m_moviesByName(std::move(moviesByName)),
      m_movieFileExtension(std::move(movieFileExtension))
{
}

std::string KQCodeReportPackage::movieURLForAngle_ofMovieNamed(std::size_t angle, const std::string& name) const
{
    return packageMoviesDir() + "/" + name + "_" + std::to_string(angle) + "." + movieFileExtension();
}

std::string KQCodeReportPackage::infoJSON() const
{
    std::string json = "{\"movies\":{";
    bool firstMovie = true;
    for (const auto& [name, movie] : m_moviesByName) {
        json += (firstMovie ? "" : ",") + KQJSONString(name) + ":{\"angles\":[";
        firstMovie = false;
        for (std::size_t angle = 0; angle < movie.angleMovies.size(); ++angle)
            json += (angle ? ",{\"filename\":" : "{\"filename\":") +
                    KQJSONString(fs::path(movieURLForAngle_ofMovieNamed(angle, name)).filename().string()) + "}";
        json += "],\"segments\":[";
        for (std::size_t i = 0; i < movie.segmentStartTimes.size(); ++i)
            json += (i ? ",{\"start\":" : "{\"start\":") + KQJSONNumber(movie.segmentStartTimes[i]) + "}";
        json += "]}";
    }
    return json + "},\"product\":\"\"}";
}

void KQCodeReportPackage::writeWithCallback(const KQCodeReportCompletion& callback) const
{
    if (const std::optional<std::string> failure = innerWrite()) {
        std::error_code ignored;
        fs::remove_all(m_packageDir, ignored);
        callback(false, *failure);
        return;
    }
    callback(true, {});
}

std::optional<std::string> KQCodeReportPackage::innerWrite() const
{
    if (auto why = KQRemoveExisting(m_packageDir))
        return why;
    if (auto why = makeFolder(m_packageDir))
        return m_packageDir + ": " + *why;
    if (auto why = KQWriteFileAtomically(m_packageDir + "/info.json", infoJSON()))
        return why;
    char version[64];
    std::snprintf(version, sizeof version, "{\"version\":\"%3.1f\"}", kPackageVersion);
    if (auto why = KQWriteFileAtomically(m_packageDir + "/version.json", version))
        return why;
    if (auto why = makeFolder(packageQuickLookDir()))
        return packageQuickLookDir() + ": " + *why;
    if (auto why = makeFolder(packageWebViewDir()))
        return packageWebViewDir() + ": " + *why;
    return exportMovies();
}

std::optional<std::string> KQCodeReportPackage::exportMovies() const
{
    if (auto why = makeFolder(packageMoviesDir()))
        return packageMoviesDir() + ": " + *why;
    for (const auto& [name, movie] : m_moviesByName)
        for (std::size_t angle = 0; angle < movie.angleMovies.size(); ++angle)
            if (auto why = exportMovie(movie.angleMovies[angle].get(), movieURLForAngle_ofMovieNamed(angle, name)))
                return why;
    return std::nullopt;
}
