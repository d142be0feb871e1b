// Video filter chains of libavfilter between a buffer source and a buffer sink.
#include "platform/media/picture_filter.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/filter_library.h"

#include <cstdio>

namespace platform::media {

const char* const kDeinterlaceFilter = "bwdif=mode=send_frame:parity=auto:deint=interlaced";

std::string pictureTurnFilters(bool mirrored, int quarterTurns)
{
    static const char* const turns[] = {"", "transpose=clock", "hflip,vflip", "transpose=cclock"};
    std::string chain = mirrored ? "hflip" : "";
    const char* turn = turns[((quarterTurns % 4) + 4) % 4];
    if (*turn)
        chain += (chain.empty() ? "" : ",") + std::string(turn);
    return chain;
}

struct PictureFilter::Graph {
    AVFilterGraph* graph = nullptr;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    ~Graph()
    {
        if (graph)
            filterLibrary()->graphFree(&graph);
    }
};

std::unique_ptr<PictureFilter> PictureFilter::open(const std::string& chain, const AVFrame& first, AVRational timeBase)
{
    const FilterLibrary* filters = filterLibrary();
    if (!filters || chain.empty() || timeBase.num <= 0 || timeBase.den <= 0)
        return nullptr;
    std::unique_ptr<PictureFilter> filter(new PictureFilter);
    filter->graph_ = std::make_unique<Graph>();
    Graph& graph = *filter->graph_;
    graph.graph = filters->graphAlloc();
    if (!graph.graph)
        return nullptr;
    const AVRational aspect = first.sample_aspect_ratio.num > 0 && first.sample_aspect_ratio.den > 0
                                  ? first.sample_aspect_ratio
                                  : AVRational{1, 1};
    char arguments[256];
    std::snprintf(arguments, sizeof arguments, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d",
                  first.width, first.height, first.format, timeBase.num, timeBase.den, aspect.num, aspect.den);
    if (filters->graphCreateFilter(&graph.source, filters->getByName("buffer"), "in", arguments, nullptr, graph.graph) < 0
        || filters->graphCreateFilter(&graph.sink, filters->getByName("buffersink"), "out", nullptr, nullptr, graph.graph) < 0)
        return nullptr;
    AVFilterInOut* outputs = filters->inoutAlloc();
    AVFilterInOut* inputs = filters->inoutAlloc();
    bool built = outputs && inputs;
    if (built) {
        outputs->name = ffmpeg().av_strdup("in");
        outputs->filter_ctx = graph.source;
        inputs->name = ffmpeg().av_strdup("out");
        inputs->filter_ctx = graph.sink;
        built = filters->graphParsePtr(graph.graph, chain.c_str(), &inputs, &outputs, nullptr) >= 0
                && filters->graphConfig(graph.graph, nullptr) >= 0;
    }
    filters->inoutFree(&inputs);
    filters->inoutFree(&outputs);
    if (!built)
        return nullptr;
    filter->width_ = first.width;
    filter->height_ = first.height;
    filter->format_ = first.format;
    filter->timeBase_ = timeBase;
    return filter;
}

PictureFilter::~PictureFilter() = default;

bool PictureFilter::accepts(const AVFrame& frame) const
{
    return frame.width == width_ && frame.height == height_ && frame.format == format_;
}

bool PictureFilter::push(AVFrame* frame)
{
    return filterLibrary()->sourceAddFrame(graph_->source, frame) >= 0;
}

void PictureFilter::finish()
{
    std::ignore = filterLibrary()->sourceAddFrame(graph_->source, nullptr);
}

bool PictureFilter::pull(AVFrame* frame)
{
    const FilterLibrary* filters = filterLibrary();
    if (filters->sinkGetFrame(graph_->sink, frame) < 0)
        return false;
    if (frame->pts != AV_NOPTS_VALUE)
        frame->pts = ffmpeg().av_rescale_q(frame->pts, filters->sinkGetTimeBase(graph_->sink), timeBase_);
    frame->best_effort_timestamp = frame->pts;
    return true;
}

}  // namespace platform::media
