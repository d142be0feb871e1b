#include "exporter_settings.h"

#include "core/console.h"
#include "platform/cf/string.h"
#include "platform/saving/replacement_file.h"
#include "ui/preferences/preferences_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string settingsPath()
{
    return APPLICATION_PREFERENCES___Path_for_Name(__CFStringMakeConstantString(kExporterSettingsFileName));
}

}  // namespace

OSErr Convert_Movie__Load_Exporter_Settings(MovieExportComponent exporter)
{
    if (!exporter)
        return -1;
    const std::string path = settingsPath();
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return -2;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > static_cast<std::uintmax_t>(kPreferencesFileMaxBytes))
        return ioErr;
    if (size == 0)
        return noErr;
    std::ifstream in(path, std::ios::binary);
    std::vector<UInt8> atoms((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return ioErr;
    return MovieExportSetSettingsFromAtomContainer(exporter, atoms);
}

OSErr Convert_Movie__Save_Exporter_Settings(MovieExportComponent exporter)
{
    if (!exporter)
        return -3;
    std::vector<UInt8> atoms;
    if (const OSErr result = MovieExportGetSettingsAsAtomContainer(exporter, atoms); result != noErr)
        return result;
    if (atoms.empty())
        return noErr;
    const std::string path = settingsPath();
    if (path.empty())
        return ioErr;
    platform::saving::ReplacementFile file(path);
    const bool written = file.valid() && file.write(std::string(atoms.begin(), atoms.end())) && file.commit();
    return written ? noErr : ioErr;
}

SInt32 Set_Movie_Export_Settings()
{
    MovieExportComponent exporter = OpenMovieExportComponent(kMovieExportComponentType, kQuickTimeMovieExportSubtype);
    if (!exporter)
        return 0;
    std::ignore = Convert_Movie__Load_Exporter_Settings(exporter);
    bool cancelled = true;
    if (MovieExportDoUserDialog(exporter, &cancelled) == noErr && !cancelled) {
        if (Convert_Movie__Save_Exporter_Settings(exporter) != noErr)
            Show_cStr("Unable to save the movie export settings", 1);
    }
    CloseMovieExportComponent(exporter);
    return 0;
}

std::vector<UInt8> Convert_Movie__Stored_Exporter_Settings()
{
    std::vector<UInt8> atoms;
    MovieExportComponent exporter = OpenMovieExportComponent(kMovieExportComponentType, kQuickTimeMovieExportSubtype);
    std::ignore = Convert_Movie__Load_Exporter_Settings(exporter);
    std::ignore = MovieExportGetSettingsAsAtomContainer(exporter, atoms);
    CloseMovieExportComponent(exporter);
    return atoms;
}
