// zlib streams (the zlib format with its header and checksum) of whole buffers. Any thread.
#pragma once

#include "platform/cf/data.h"

namespace platform {

// New data of the bytes compressed at zlib's default level (the caller releases it); empty data
// gives empty data, a null argument null.
CFDataRef newZlibCompressedData(CFDataRef data);

// New data of the one zlib stream that the bytes hold, inflated (the caller releases it); empty
// data gives empty data. Null when the stream is damaged, ends early, is followed by further
// bytes, or would inflate to more than maxLength bytes: no more than maxLength bytes are ever
// allocated.
CFDataRef newZlibDecompressedData(CFDataRef data, CFIndex maxLength);

}  // namespace platform
