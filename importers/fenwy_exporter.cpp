#include "importers/fenwy_exporter.h"

#include "core/translation.h"
#include "ui/command_not_available.h"

bool FenwyExporter::showFenwyCausewayInformationAlertForSource(CFStringRef)
{
    Command_Not_Available_Yet(KQTranslate(CFSTR("Export"), nullptr), KQTranslate(CFSTR("Fenwy Export"), nullptr));
    return false;
}
