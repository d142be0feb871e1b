// libavfilter, opened on first use rather than at start-up: the library and the many it depends on
// load only once a movie is made with a changed speed.
#pragma once

#include "platform/media/ffmpeg.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

namespace platform::media {

// The functions the stretch encoder calls, each resolved from the library.
struct FilterLibrary {
    decltype(&avfilter_graph_alloc) graphAlloc;
    decltype(&avfilter_graph_free) graphFree;
    decltype(&avfilter_graph_create_filter) graphCreateFilter;
    decltype(&avfilter_graph_parse_ptr) graphParsePtr;
    decltype(&avfilter_graph_config) graphConfig;
    decltype(&avfilter_get_by_name) getByName;
    decltype(&avfilter_inout_alloc) inoutAlloc;
    decltype(&avfilter_inout_free) inoutFree;
    decltype(&av_buffersink_get_frame) sinkGetFrame;
    decltype(&av_buffersink_get_time_base) sinkGetTimeBase;
    decltype(&av_buffersrc_add_frame) sourceAddFrame;
};

// The library, opened on the first call (any thread); null when it or one of its functions is missing.
const FilterLibrary* filterLibrary();

}  // namespace platform::media
