#include "capture/capture_package.h"

#include "core/files/capture_package.h"
#include "core/files/dictionary_files.h"
#include "core/text/translation.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"
#include "platform/media/qtmovie.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* kExtension = "WQpkg";
constexpr const char* kInformationFile = "movie_information.plist";
constexpr const char* kPartsFolder = "MOVIE DATA folder";
constexpr int kLastCandidate = 19999;
constexpr std::string_view kIllegalCharacters = "&:;!~/\r\n\t\"'\\";

std::string translated(CFStringRef english, CFStringRef comment)
{
    return CFStringToUTF8(KQTranslate(english, comment));
}

CapturePackageError alert(CFStringRef description, CFStringRef recovery)
{
    return {translated(description, CFSTR("Alert")), translated(recovery, CFSTR("Alert description"))};
}

CFRef<CFStringRef> packageText(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

bool occupied(const fs::path& path)
{
    std::error_code failure;
    return fs::exists(fs::symlink_status(path, failure));
}

std::string expandTilde(std::string path)
{
    const char* home = std::getenv("HOME");
    if (path.starts_with("~") && home)
        path = home + path.substr(1);
    return path;
}

CFRef<CFDictionaryRef> sizeDictionary(CaptureSize size)
{
    const float w = static_cast<float>(size.width);
    const float h = static_cast<float>(size.height);
    const auto width = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat32Type, &w));
    const auto height = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat32Type, &h));
    const void* keys[] = {CFSTR("width"), CFSTR("height")};
    const void* values[] = {width.get(), height.get()};
    return CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

double numberIn(CFDictionaryRef dictionary, CFStringRef key)
{
    const CFTypeRef value = dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
    double number = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
    return std::isfinite(number) ? number : 0;
}

CFDictionaryRef dictionaryIn(CFDictionaryRef dictionary, CFStringRef key)
{
    const CFTypeRef value = dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
    return value && CFGetTypeID(value) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(value) : nullptr;
}

}  // namespace

std::string captureDateText(double secondsSince1970)
{
    const auto whole = static_cast<std::time_t>(std::floor(secondsSince1970));
    const int hundredths = static_cast<int>((secondsSince1970 - std::floor(secondsSince1970)) * 100);
    std::tm local{};
    localtime_r(&whole, &local);
    char date[32];
    char zone[8];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);
    char text[64];
    std::snprintf(text, sizeof text, "%s.%02d %s", date, hundredths, zone);
    return text;
}

namespace {

bool isMovieFile(const fs::directory_entry& entry)
{
    std::string extension = entry.path().extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return entry.is_regular_file() && (extension == ".mov" || extension == ".mp4" || extension == ".m4v" || extension == ".dv");
}

}  // namespace

std::string captureMoviePartFilename(UInt32 number)
{
    char name[48];
    std::snprintf(name, sizeof name, "captured movie part %06u.mov", static_cast<unsigned>(number));
    return name;
}

std::string captureDefaultDirectory()
{
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("NSNavLastRootDirectory"));
    if (stored && CFGetTypeID(stored) == CFStringGetTypeID()) {
        const std::string folder = expandTilde(CFStringToUTF8(static_cast<CFStringRef>(stored)));
        std::error_code failure;
        if (fs::is_directory(folder, failure))
            return folder;
    }
    const char* home = std::getenv("HOME");
    std::error_code failure;
    if (home && fs::is_directory(fs::path(home) / "Movies", failure))
        return (fs::path(home) / "Movies").string();
    if (home && fs::is_directory(fs::path(home) / "Videos", failure))
        return (fs::path(home) / "Videos").string();
    return {};
}

std::string captureUniqueFilename(const std::string& name, const std::string& folder, std::time_t today)
{
    const fs::path directory(folder);
    if (!name.empty()) {
        for (int n = 1; n <= kLastCandidate; ++n) {
            char number[16];
            std::snprintf(number, sizeof number, "%04d", n);
            const fs::path candidate = directory / (name + number + "." + kExtension);
            if (!occupied(candidate))
                return candidate.string();
        }
        return {};
    }
    std::tm local{};
    localtime_r(&today, &local);
    char date[32];
    std::strftime(date, sizeof date, "%d %m %Y", &local);
    const std::string base = translated(CFSTR("movie"), CFSTR("capture file name")) + " " + date;
    const fs::path first = directory / (base + "." + kExtension);
    if (!occupied(first))
        return first.string();
    for (int n = 2; n <= kLastCandidate; ++n) {
        const fs::path candidate = directory / (base + " (" + std::to_string(n) + ")." + kExtension);
        if (!occupied(candidate))
            return candidate.string();
    }
    return {};
}

bool captureQuickFolderReady(const std::string& folder, CapturePackageError& error)
{
    std::error_code failure;
    if (!folder.empty() && !fs::exists(folder, failure))
        fs::create_directories(folder, failure);
    std::error_code probe;
    if (folder.empty() || !fs::exists(folder, probe)) {
        error = alert(CFSTR("Capture Alert"), CFSTR("Save folder to place capture is not valid"));
        error.recoverySuggestion += "\n" + folder + (failure ? ": " + failure.message() : std::string());
        return false;
    }
    if (!fs::is_directory(folder, probe)) {
        error = alert(CFSTR("Capture Alert"), CFSTR("Save folder to place capture, is a file when expecting a folder"));
        error.recoverySuggestion += "\n" + folder;
        return false;
    }
    return true;
}

std::string captureValidURL(const std::string& name, const std::string& folder, CapturePackageError& error)
{
    std::string cleaned;
    for (char c : name)
        if (kIllegalCharacters.find(c) == std::string_view::npos)
            cleaned += c;
    if (!captureQuickFolderReady(folder, error))
        return {};
    std::string unique = captureUniqueFilename(cleaned, folder);
    if (unique.empty())
        error = alert(CFSTR("Capture Alert"), CFSTR("Save folder to place capture is not valid"));
    return unique;
}

UInt64 captureFreeSpace(const std::string& path)
{
    static UInt64 lastGood = 0;
    fs::path probe(path);
    std::error_code failure;
    while (!probe.empty() && !fs::exists(probe, failure))
        probe = probe.parent_path();
    if (probe.empty())
        return lastGood;
    const fs::space_info space = fs::space(probe, failure);
    if (failure)
        return lastGood;
    lastGood = space.available;
    return lastGood;
}

bool captureSaveInfo(const std::string& package, CaptureSize encoded, CaptureSize cleanAperture, CaptureSize preview,
                     CaptureSize recording, double startSecondsSince1970)
{
    if (encoded.width <= 0 || encoded.height <= 0)
        return false;
    if (recording.width > 0 && recording.height > 0)
        preview.width = recording.width * preview.height / recording.height;
    const auto clean = sizeDictionary(cleanAperture);
    const auto pixels = sizeDictionary(encoded);
    const void* videoKeys[] = {CFSTR("QTFormatDescriptionVideoCleanApertureDisplaySizeAttribute"),
                               CFSTR("QTFormatDescriptionVideoEncodedPixelsSizeAttribute"),
                               CFSTR("QTFormatDescriptionVideoProductionApertureDisplaySizeAttribute")};
    const void* videoValues[] = {clean.get(), pixels.get(), pixels.get()};
    const auto video = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, videoKeys, videoValues, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto frame = sizeDictionary(preview);
    const void* windowKeys[] = {CFSTR("captureFrameSize")};
    const void* windowValues[] = {frame.get()};
    const auto window = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, windowKeys, windowValues, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto time = packageText(captureDateText(startSecondsSince1970));
    const void* keys[] = {CFSTR("video"), CFSTR("window"), CFSTR("time")};
    const void* values[] = {video.get(), window.get(), time.get()};
    const auto information = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, information.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    return data && platform::writeDataToFileAtomically(data.get(), (fs::path(package) / kInformationFile).string());
}

CaptureSize MOVIE_INFO__load_capture_size(const std::string& informationFile)
{
    const CFRef<CFDictionaryRef> information = FILE__DICTIONARY__read_path(informationFile);
    const CFDictionaryRef frame = dictionaryIn(dictionaryIn(information.get(), CFSTR("window")), CFSTR("captureFrameSize"));
    return {numberIn(frame, CFSTR("width")), numberIn(frame, CFSTR("height"))};
}

UInt32 captureCountOfMovieParts(const std::string& package, CapturePackageError& error, std::vector<std::string>* following)
{
    const fs::path folder = fs::path(package) / kPartsFolder;
    std::error_code failure;
    UInt32 count = 0;
    for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
        if (!it->path().filename().string().starts_with(".") && isMovieFile(*it))
            ++count;
    if (failure) {
        error = {failure.message(), {}};
        return 0;
    }
    while (fs::is_regular_file(folder / captureMoviePartFilename(count + 1), failure)) {
        ++count;
        if (following)
            following->push_back((folder / captureMoviePartFilename(count)).string());
    }
    return count;
}

double captureExistingMovieLength(const std::string& package, CapturePackageError& error)
{
    const auto url = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, packageText(package).get(), kCFURLPOSIXPathStyle, true));
    const CFStringRef found = NSString_capture_WX::q_CAPT_movie_file_path(url.get());
    const fs::path movie = found ? fs::path(CFStringToUTF8(found)) : fs::path(package) / "movie reference.mov";
    const auto movieURL = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, packageText(movie.string()).get(), kCFURLPOSIXPathStyle, false));
    double length = 0;
    if (QTMovie* opened = QTMovie::movieWithURL(movieURL.get()); opened && QTGetTimeInterval(opened->duration(), &length))
        return length;
    std::fprintf(stderr, "existingMovieLengthForTimelinePackage Error:%s\n", movie.string().c_str());
    error = {translated(CFSTR("Timeline movie error"), CFSTR("Alert")),
             translated(CFSTR("Unable to get movie length from reference movie in timeline package. Is timeline currently "
                              "being recorded?"),
                        CFSTR("Alert description"))};
    return -1;
}

bool captureCreatePackage(const std::string& package, bool removeExisting, CaptureSize encoded, CaptureSize cleanAperture,
                          CaptureSize preview, CaptureSize recording, double startSecondsSince1970,
                          CapturePackageContents& contents, CapturePackageError& error)
{
    contents = {};
    std::error_code failure;
    if (occupied(package)) {
        if (!removeExisting) {
            contents.existingMovieCount = captureCountOfMovieParts(package, error, &contents.partsAfterCounted);
            if (!error.description.empty()) {
                contents = {};
                return false;
            }
            const double length = contents.existingMovieCount ? captureExistingMovieLength(package, error) : 0;
            if (length < 0) {
                contents = {};
                return false;
            }
            contents.existingMovieDuration = length;
            return true;
        }
        fs::remove_all(package, failure);
        if (failure) {
            error = {failure.message(), {}};
            return false;
        }
    }
    if (!fs::create_directory(package, failure)) {
        std::fprintf(stderr, "Unable to create timeline package %s %s\n", package.c_str(), failure.message().c_str());
        error = {translated(CFSTR("Unable to create timeline"), CFSTR("Alert")), failure.message()};
        return false;
    }
    if (!captureSaveInfo(package, encoded, cleanAperture, preview, recording, startSecondsSince1970)) {
        error = {translated(CFSTR("Error in setting up timeline"), CFSTR("Alert")),
                 translated(CFSTR("Failed to create file"), CFSTR("Alert description")) + " " + kInformationFile};
        return false;
    }
    return true;
}

platform::SavePanelRequest captureRecordingSavePanel(const std::string& defaultName)
{
    platform::SavePanelRequest panel;
    panel.directory = captureDefaultDirectory();
    panel.requiredExtension = kExtension;
    panel.proposedName = fs::path(captureUniqueFilename(defaultName, panel.directory)).filename().string();
    return panel;
}

platform::OpenPanelRequest captureRecordingAppendPanel()
{
    platform::OpenPanelRequest panel;
    panel.title = translated(CFSTR("Select Capture Package"), CFSTR("capture"));
    panel.prompt = translated(CFSTR("Use"), CFSTR("Use this capture package for appending capture"));
    panel.directory = captureDefaultDirectory();
    panel.chooseFolder = true;
    return panel;
}
