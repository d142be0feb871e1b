// Colour archives.
#include "platform/appkit/color_archiving.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr std::array<UInt8, 5> kHeader = {'Q', 'm', 'C', 'l', 1};
constexpr std::size_t kArchiveLength = kHeader.size() + 4 * sizeof(double);

void appendReal(std::vector<UInt8>& bytes, double value)
{
    auto bits = std::bit_cast<UInt64>(value);
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<UInt8>(bits >> shift));
}

double realAt(const UInt8* bytes)
{
    UInt64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | bytes[i];
    return std::bit_cast<double>(bits);
}

}  // namespace

NSData* NSArchiver::archivedDataWithRootObject(const NSObject* object)
{
    const auto* colour = dynamic_cast<const NSColor*>(object);
    if (!colour)
        return nullptr;
    std::vector<UInt8> bytes(kHeader.begin(), kHeader.end());
    for (double component : {colour->redComponent(), colour->greenComponent(), colour->blueComponent(),
                             colour->alphaComponent()})
        appendReal(bytes, component);
    auto* data = new NSData(std::move(bytes));
    CFAutorelease(data);
    return data;
}

NSColor* NSUnarchiver::unarchiveObjectWithData(CFDataRef data)
{
    if (!data || data->bytes().size() != kArchiveLength ||
        std::memcmp(data->bytes().data(), kHeader.data(), kHeader.size()) != 0)
        return nullptr;
    const UInt8* components = data->bytes().data() + kHeader.size();
    double rgba[4];
    for (int i = 0; i < 4; ++i) {
        rgba[i] = realAt(components + 8 * i);
        if (!std::isfinite(rgba[i]))
            return nullptr;
    }
    return NSColor::colorWithDeviceRed_green_blue_alpha(rgba[0], rgba[1], rgba[2], rgba[3]);
}
