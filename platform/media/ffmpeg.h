// The FFmpeg headers that the media layer uses, with C linkage; precompiled with the platform library.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}
