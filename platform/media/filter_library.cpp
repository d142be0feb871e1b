#include "platform/media/filter_library.h"

#include <dlfcn.h>

#include <optional>
#include <string>

namespace platform::media {

namespace {

template <typename Function>
bool resolveFilterFunction(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<FilterLibrary> openFilterLibrary()
{
    const std::string soname = "libavfilter.so." + std::to_string(LIBAVFILTER_VERSION_MAJOR);
    void* library = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);   // kept open for the run
    if (!library)
        return std::nullopt;
    FilterLibrary f{};
    const bool complete = resolveFilterFunction(library, "avfilter_graph_alloc", f.graphAlloc)
                          && resolveFilterFunction(library, "avfilter_graph_free", f.graphFree)
                          && resolveFilterFunction(library, "avfilter_graph_create_filter", f.graphCreateFilter)
                          && resolveFilterFunction(library, "avfilter_graph_parse_ptr", f.graphParsePtr)
                          && resolveFilterFunction(library, "avfilter_graph_config", f.graphConfig)
                          && resolveFilterFunction(library, "avfilter_get_by_name", f.getByName)
                          && resolveFilterFunction(library, "avfilter_inout_alloc", f.inoutAlloc)
                          && resolveFilterFunction(library, "avfilter_inout_free", f.inoutFree)
                          && resolveFilterFunction(library, "av_buffersink_get_frame", f.sinkGetFrame)
                          && resolveFilterFunction(library, "av_buffersink_get_time_base", f.sinkGetTimeBase)
                          && resolveFilterFunction(library, "av_buffersrc_add_frame", f.sourceAddFrame);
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
