// Export settings from an options file: any bytes are refused or give settings that are written
// and read back unchanged, and that the encoders' settings can be made of.
#include "platform/media/export/export_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::media;
    std::optional<MovieExportSettings> settings = MovieExportSettingsFromAtoms(data, size);
    if (!settings)
        return 0;
    EncoderSettingsOf(*settings);
    std::vector<UInt8> written = MovieExportSettingsToAtoms(*settings);
    if (MovieExportSettingsFromAtoms(written.data(), written.size()) != settings)
        std::abort();
    return 0;
}
