#include "movie_export_settings_view.h"

#include "platform/cf/number.h"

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
