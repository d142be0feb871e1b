#include "core/memory_purge.h"

#include "core/time.h"
#include "platform/toolbox/memory_figures.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = 10 * 1024 * 1024;
constexpr double kBlockMB = 10;
constexpr std::size_t kMostBlocks = 100000;
constexpr std::size_t kTouchStride = 1024;
constexpr double kLeastFloorMB = 256;
constexpr double kFloorShare = 0.10;

struct FreeBlock {
    void operator()(unsigned char* block) const { std::free(block); }
};
using Block = std::unique_ptr<unsigned char, FreeBlock>;

bool roomForBlock(const std::function<double()>& availableMB, double floorMB)
{
    const double available = availableMB();
    return available >= 0 && available - kBlockMB >= floorMB;
}

// A zero-filled block with one byte in every 1,024 written, so that its pages are really taken.
Block touchedBlock()
{
    Block block(static_cast<unsigned char*>(std::calloc(kBlockBytes, 1)));
    if (block) {
        volatile unsigned char* bytes = block.get();
        for (std::size_t at = 0; at < kBlockBytes; at += kTouchStride)
            bytes[at] = 0;
    }
    return block;
}

}  // namespace

double MEMORY_Purge_Floor_MB(double totalMB)
{
    return std::max(kLeastFloorMB, totalMB * kFloorShare);
}

std::size_t MEMORY_Purge(double seconds)
{
    return MEMORY_Purge(seconds, MEMORY__Get_Total_System_Memory_Free_MB, MEMORY__Get_Total_Physical_RAM_MB());
}

std::size_t MEMORY_Purge(double seconds, const std::function<double()>& availableMB, double totalMB)
{
    const double floorMB = MEMORY_Purge_Floor_MB(totalMB);
    const double start = Secs();
    std::vector<Block> held;
    do {
        if (!roomForBlock(availableMB, floorMB))
            break;
        Block block = touchedBlock();
        if (!block)
            break;
        held.push_back(std::move(block));
    } while (held.size() < kMostBlocks && Secs() - start < seconds);
    return held.size();
}
