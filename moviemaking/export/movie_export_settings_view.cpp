#include "movie_export_settings_view.h"

#include "platform/cf/number.h"

#include <cstdio>

std::string KQMovieExportSettings::description() const
{
    char type[48] = "0";
    if (exporterType != 0) {
        const auto byte = [this](int shift) { return static_cast<char>((exporterType >> shift) & 0xFF); };
        std::snprintf(type, sizeof type, "%c%c%c%c (%i)", byte(24), byte(16), byte(8), byte(0),
                      static_cast<SInt32>(exporterType));
    }
    char address[32] = "nil";
    if (!settings.empty())
        std::snprintf(address, sizeof address, "%p", static_cast<const void*>(settings.data()));
    return std::string("<KQMovieExportSettings type: ") + type + ", fileExtension: " + fileExtension +
           ", settings: " + address + ">";
}

KQMovieExportSettingsViewController::KQMovieExportSettingsViewController()
{
    const SInt64 mpeg4 = kM4VPExporterType;
    SAVE_VIEW__register_default(kSaveViewMovieExportDefault,
                                CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &mpeg4)).get());
}

KQMovieExportSettings KQMovieExportSettingsViewController::movieExportSettings()
{
    KQMovieExportSettings chosen;
    chosen.exporterType = movie_type();
    CFStringRef extension = movie_extension();
    chosen.fileExtension = extension ? CFStringToUTF8(extension) : std::string();
    if (CFDataRef settings = movie_settings())
        chosen.settings.assign(CFDataGetBytePtr(settings), CFDataGetBytePtr(settings) + CFDataGetLength(settings));
    return chosen;
}

platform::AccessoryView KQMovieExportSettingsViewController::accessory()
{
    platform::AccessoryView view = Save_View_Export_WX::accessory();
    for (platform::AccessoryControl& control : view)
        control.enabled = enabled_;
    return view;
}

void KQMovieExportSettingsViewController::take_answer(const platform::AccessoryView& answered)
{
    if (enabled_)
        Save_View_Export_WX::take_answer(answered);
}
