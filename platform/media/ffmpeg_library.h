// FFmpeg's libraries (libavformat, libavcodec, libavutil, libswscale, libswresample), opened on
// first use rather than at start-up: they and the many libraries they depend on load only once a
// movie is opened, made or played.
#pragma once

#include "platform/media/ffmpeg.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
#include <libavutil/timecode.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Every FFmpeg function that the media layer calls.
#define QUILL_FFMPEG_FUNCTIONS(X) \
    X(av_audio_fifo_alloc) \
    X(av_audio_fifo_free) \
    X(av_audio_fifo_read) \
    X(av_audio_fifo_size) \
    X(av_audio_fifo_write) \
    X(av_buffer_alloc) \
    X(av_buffer_unref) \
    X(av_channel_layout_compare) \
    X(av_channel_layout_copy) \
    X(av_channel_layout_default) \
    X(av_channel_layout_describe) \
    X(av_channel_layout_uninit) \
    X(av_compare_ts) \
    X(av_d2q) \
    X(av_dict_free) \
    X(av_dict_get) \
    X(av_dict_set) \
    X(av_dict_set_int) \
    X(av_frame_alloc) \
    X(av_free) \
    X(av_frame_clone) \
    X(av_frame_free) \
    X(av_frame_get_buffer) \
    X(av_frame_make_writable) \
    X(av_frame_unref) \
    X(av_get_bytes_per_sample) \
    X(av_get_pix_fmt_name) \
    X(av_get_sample_fmt_name) \
    X(av_log_set_level) \
    X(av_malloc) \
    X(av_mallocz) \
    X(av_pix_fmt_desc_get) \
    X(av_realloc_array) \
    X(av_rescale) \
    X(av_rescale_q) \
    X(av_rescale_rnd) \
    X(av_sample_fmt_is_planar) \
    X(av_strdup) \
    X(av_strerror) \
    X(av_timecode_init_from_string) \
    X(av_timecode_make_string) \
    X(av_new_packet) \
    X(av_packet_alloc) \
    X(av_packet_clone) \
    X(av_packet_free) \
    X(av_packet_move_ref) \
    X(av_packet_rescale_ts) \
    X(av_packet_unref) \
    X(avcodec_alloc_context3) \
    X(avcodec_descriptor_get) \
    X(avcodec_find_decoder) \
    X(avcodec_find_encoder) \
    X(avcodec_find_encoder_by_name) \
    X(avcodec_flush_buffers) \
    X(avcodec_free_context) \
    X(avcodec_open2) \
    X(avcodec_parameters_copy) \
    X(avcodec_parameters_from_context) \
    X(avcodec_parameters_to_context) \
    X(avcodec_receive_frame) \
    X(avcodec_receive_packet) \
    X(avcodec_send_frame) \
    X(avcodec_send_packet) \
    X(av_guess_format) \
    X(av_interleaved_write_frame) \
    X(av_read_frame) \
    X(av_seek_frame) \
    X(av_stream_get_side_data) \
    X(av_stream_new_side_data) \
    X(av_write_frame) \
    X(av_write_trailer) \
    X(avformat_alloc_context) \
    X(avformat_alloc_output_context2) \
    X(avformat_close_input) \
    X(avformat_find_stream_info) \
    X(avformat_free_context) \
    X(avformat_index_get_entries_count) \
    X(avformat_index_get_entry) \
    X(avformat_network_init) \
    X(avformat_new_stream) \
    X(avformat_open_input) \
    X(avformat_write_header) \
    X(avio_closep) \
    X(avio_flush) \
    X(avio_open2) \
    X(sws_freeContext) \
    X(sws_getCachedContext) \
    X(sws_getCoefficients) \
    X(sws_getColorspaceDetails) \
    X(sws_getContext) \
    X(sws_scale) \
    X(sws_setColorspaceDetails) \
    X(swr_alloc_set_opts2) \
    X(swr_convert) \
    X(swr_free) \
    X(swr_get_out_samples) \
    X(swr_init)

namespace platform::media {

// The functions, each resolved from the libraries and named as in them.
struct FFmpegLibrary {
#define QUILL_FFMPEG_MEMBER(name) decltype(&::name) name;
    QUILL_FFMPEG_FUNCTIONS(QUILL_FFMPEG_MEMBER)
#undef QUILL_FFMPEG_MEMBER
};

// The libraries, opened on the first call (any thread). They are a dependency of the program like
// any other: when one or a function is missing, the first call says so on standard error and ends
// the program.
const FFmpegLibrary& ffmpeg();

}  // namespace platform::media
