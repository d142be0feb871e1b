// GPSports recordings from outside: any bytes are read as the file's lines and banded into imported
// items with the settings the window starts from, without windows.
#include "importers/gpsports/gpsports_import.h"
#include "importers/shared/imported_items.h"
#include "platform/cf/cf.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NSAutoreleasePool pool;
    Gpsport importer;
    importer.gpsport_read_text(std::string(reinterpret_cast<const char*>(data), size));
    importer.gpsport_read_facts();
    GpsColumns columns;
    for (int k = kGpsFirstBand; k < kGpsBandRows; ++k) {
        columns[kGpsHeartHighPercent][k] = std::to_string(10 * k);
        columns[kGpsSpeedHigh][k] = std::to_string(k);
    }
    Gpsport::gps_import_recalculate_all_values(columns, importer.highest_heart_rate);
    importer.gpsport_create_import_class(columns);
    return 0;
}
