#include "text_movie_dialog.h"

#include "core/text/translation.h"
#include "simple_text_movie.h"
#include "movie/movie_control.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "ui/dialogs/alerts.h"

#include <cstdio>
#include <cstdlib>

namespace {

enum DialogControl : std::size_t { kTextControl, kSecondsControl };
constexpr int kCreateButton = 0;

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// The length typed, or none when it is no number of seconds at all.
std::optional<double> typedSeconds(const std::string& text)
{
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !(seconds >= 0))
        return std::nullopt;
    return seconds;
}

platform::Alert dialogFor(const TextMovieDialogSettings& settings)
{
    platform::Alert alert;
    alert.messageText = translated(CFSTR("Make text movie"));
    alert.style = platform::AlertStyle::informational;
    alert.buttons = {translated(CFSTR("Create")), translated(CFSTR("Cancel"))};
    alert.accessory.resize(2);
    alert.accessory[kTextControl].kind = platform::AccessoryControl::Kind::textField;
    alert.accessory[kTextControl].label = translated(CFSTR("Text:"));
    alert.accessory[kTextControl].text = settings.text;
    alert.accessory[kTextControl].maxBytes = kTextMovieMaxTextBytes;
    alert.accessory[kSecondsControl].kind = platform::AccessoryControl::Kind::textField;
    alert.accessory[kSecondsControl].label = translated(CFSTR("Duration (seconds):"));
    alert.accessory[kSecondsControl].text = secondsText(settings.seconds);
    return alert;
}

}  // namespace

TextMovieDialogSettings& Text_Movie_Dialog_Settings()
{
    static TextMovieDialogSettings settings;
    return settings;
}

std::optional<TextMovieDialogSettings> Ask_Text_Movie_Settings(TextMovieDialogSettings& settings)
{
    platform::Alert alert = dialogFor(settings);
    for (;;) {
        const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
        if (answer.button != kCreateButton || answer.accessory.size() != alert.accessory.size())
            return std::nullopt;
        const std::string text = answer.accessory[kTextControl].text;
        settings.text = text;
        alert.accessory[kTextControl].text = text;
        const std::optional<double> seconds = typedSeconds(answer.accessory[kSecondsControl].text);
        if (seconds && *seconds <= kTextMovieMaxSeconds) {
            settings.seconds = *seconds;
            return settings;
        }
        if (seconds)
            Msg_cf(KQTranslate(CFSTR("The movie time is too big."), nullptr));
        alert.accessory[kSecondsControl].text = secondsText(settings.seconds);
    }
}

void Make_Text_Movie_Dialog()
{
    WindowRef window = nullptr;
    Movie movie = nullptr;
    if (!Get_Front_Movie_Window_and_Movie(window, movie) || !movie) {
        Msg_cf(KQTranslate(CFSTR("Please open a movie so that its format can be used to create this text movie."), nullptr));
        return;
    }
    if (const auto chosen = Ask_Text_Movie_Settings(Text_Movie_Dialog_Settings()))
        Create_SIMPLE_Text_Movie(chosen->text, chosen->seconds);
}
