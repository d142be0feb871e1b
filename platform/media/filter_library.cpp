#include "platform/media/filter_library.h"

#include "platform/media/shared_library.h"

#include <optional>
#include <string>

namespace platform::media {

namespace {

std::optional<FilterLibrary> openFilterLibrary()
{
    const std::string soname = "libavfilter.so." + std::to_string(LIBAVFILTER_VERSION_MAJOR);
    void* library = openSharedLibrary(soname);
    if (!library)
        return std::nullopt;
    FilterLibrary f{};
    const bool complete = resolveSymbol(library, "avfilter_graph_alloc", f.graphAlloc)
                          && resolveSymbol(library, "avfilter_graph_free", f.graphFree)
                          && resolveSymbol(library, "avfilter_graph_create_filter", f.graphCreateFilter)
                          && resolveSymbol(library, "avfilter_graph_parse_ptr", f.graphParsePtr)
                          && resolveSymbol(library, "avfilter_graph_config", f.graphConfig)
                          && resolveSymbol(library, "avfilter_get_by_name", f.getByName)
                          && resolveSymbol(library, "avfilter_inout_alloc", f.inoutAlloc)
                          && resolveSymbol(library, "avfilter_inout_free", f.inoutFree)
                          && resolveSymbol(library, "av_buffersink_get_frame", f.sinkGetFrame)
                          && resolveSymbol(library, "av_buffersink_get_time_base", f.sinkGetTimeBase)
                          && resolveSymbol(library, "av_buffersrc_add_frame", f.sourceAddFrame);
    if (!complete)
        return std::nullopt;
    return f;
}

}  // namespace

const FilterLibrary* filterLibrary()
{
    static const std::optional<FilterLibrary> library = openFilterLibrary();
    return library ? &*library : nullptr;
}

}  // namespace platform::media
