// The save panel of the older recorder's file mode: the capture package to record into, with the
// capture accessory's extra-compression choice, and the options of that extra package kept for
// the other modes.
#include "capture/older/package_names.h"
#include "capture/older/recorder_wx.h"

#include "core/files/capture_package.h"
#include "core/text/translation.h"
#include "moviemaking/export/save_views.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "ui/preferences/preference_store.h"

#include <filesystem>

namespace {

const CFStringRef kStoredOptions = CFSTR("SAVE__WX_capture_compression_options");

std::string panelText(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, CFSTR("Capture export text placed in save dialogue window")));
}

// Appends the value under the key; false (and nothing appended) for a missing value.
bool append(CFMutableDictionaryRef options, CFStringRef key, CFTypeRef value)
{
    if (!value)
        return false;
    CFDictionarySetValue(options, key, value);
    return true;
}

CFRef<CFNumberRef> number(SInt64 value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value));
}

CFRef<CFNumberRef> number(double value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
}

// The options of the choices in the view, in their order, ending at the first missing value.
CFRef<CFDictionaryRef> extraCompressionOptions(Save_View_Capture_WX& view)
{
    const auto options = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const double audioOffset = Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("allow_audio_delay"))
                                   ? Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), CFSTR("audio_delay"))
                                   : 0.0;
    append(options.get(), CFSTR("movie_type"), number(static_cast<SInt64>(view.movie_type())).get())
        && append(options.get(), CFSTR("movie_extension"), view.movie_extension())
        && append(options.get(), CFSTR("flatten_export"), view.flatten_export() ? kCFBooleanTrue : kCFBooleanFalse)
        && append(options.get(), CFSTR("audio_offset"), number(audioOffset).get())
        && append(options.get(), CFSTR("transfer_sound_tracks"), view.transfer_sound_tracks() ? kCFBooleanTrue : kCFBooleanFalse)
        && append(options.get(), CFSTR("movie_settings"), view.movie_settings())
        && append(options.get(), CFSTR("hint_settings"), view.hint_settings());
    return CFRef<CFDictionaryRef>::retain(options.get());
}

}  // namespace

std::string Recorder_WX::capture_save_panel_using_extra_compression_options(CFRef<CFDictionaryRef>& options)
{
    options = {};
    Save_View_Capture_WX view;
    const bool allowed = allowsExtraCompression();
    view.setAllow_extra_compression(allowed);
    view.setExtra_compression_warning(
        allowed ? panelText(CFSTR("WARNING: Using the convert movie package option will create an extra movie package. This "
                                  "will require more hard disk space than the graph above is displaying and is considerably "
                                  "more demanding on the cpu. Depending on the compression type you choose, the extra "
                                  "package may not be available for some time after the capture is stopped. The package "
                                  "will be in the same folder with \"-extra\" appended to the name."))
                : panelText(CFSTR("\"Extra compression\" is only available if \"Device Native\" or \"Apple Intermediate "
                                  "Codec\" is selected in the video capture compressions. Only using the compression "
                                  "options in the capture window is recommended. If you wish to use this feature, select "
                                  "\"Device Native\" if possible")));
    const std::string folder = RecorderPackageNames::get_default_dir();
    platform::SavePanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Capture"), CFSTR("capture window")));
    request.directory = folder;
    request.proposedName = RecorderPackageNames::get_new_filename(folder);
    request.requiredExtension = CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_package_extension());
    request.accessory = view.accessory();
    view.addedToOpenSavePanel(request);
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed || answer.path.empty())
        return {};
    view.take_answer(answer.accessory);
    if (view.extra_compression())
        options = extraCompressionOptions(view);
    return view.confirmed_path(answer.path);
}

void Recorder_WX::keepCompressionOptions(const CFRef<CFDictionaryRef>& options)
{
    compression_options_ = options;
    if (options)
        NSUserDefaults::standardUserDefaults()->setObject_forKey(options.get(), kStoredOptions);
    else
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(kStoredOptions);
}

void Recorder_WX::takeStoredCompressionOptions()
{
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(kStoredOptions);
    compression_options_ = stored && CFGetTypeID(stored) == CFDictionaryGetTypeID()
                               ? CFRef<CFDictionaryRef>::retain(static_cast<CFDictionaryRef>(stored))
                               : CFRef<CFDictionaryRef>();
}
