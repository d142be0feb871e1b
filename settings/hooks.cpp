#include "settings/hooks.h"

#include "settings/control_layout.h"
#include "ui/windows/carbon_window_translation.h"

void registerSettingsHooks()
{
    carbonWindowTranslationHooks().translate_and_resize_HIViewRef = translate_and_resize_HIViewRef;
}
