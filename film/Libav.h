// FFmpeg's functions that the film writer calls, loaded from Debian's shared libraries at the
// first film rather than linked: the libraries and theirs are some 130 files, whose loading
// would cost every start of wimmelfeld-run about 80 million instructions and 25 MB, film or
// not. Each pointer has the type of the function the headers declare.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace wimmelfeld {

// Library, function: Util libavutil, Codec libavcodec, Format libavformat, Scale libswscale.
#define WIMMELFELD_LIBAV_FUNCTIONS(X)                                                              \
    X(Util, av_dict_free)                                                                          \
    X(Util, av_dict_set)                                                                           \
    X(Util, av_frame_alloc)                                                                        \
    X(Util, av_frame_free)                                                                         \
    X(Util, av_frame_get_buffer)                                                                   \
    X(Util, av_frame_make_writable)                                                                \
    X(Util, av_log_set_level)                                                                      \
    X(Util, av_opt_set_from_string)                                                                \
    X(Util, av_strerror)                                                                           \
    X(Codec, av_packet_alloc)                                                                      \
    X(Codec, av_packet_free)                                                                       \
    X(Codec, av_packet_rescale_ts)                                                                 \
    X(Codec, avcodec_alloc_context3)                                                               \
    X(Codec, avcodec_find_encoder)                                                                 \
    X(Codec, avcodec_find_encoder_by_name)                                                         \
    X(Codec, avcodec_free_context)                                                                 \
    X(Codec, avcodec_get_name)                                                                     \
    X(Codec, avcodec_open2)                                                                        \
    X(Codec, avcodec_parameters_from_context)                                                      \
    X(Codec, avcodec_receive_packet)                                                               \
    X(Codec, avcodec_send_frame)                                                                   \
    X(Format, av_interleaved_write_frame)                                                          \
    X(Format, av_write_trailer)                                                                    \
    X(Format, avformat_alloc_output_context2)                                                      \
    X(Format, avformat_free_context)                                                               \
    X(Format, avformat_new_stream)                                                                 \
    X(Format, avformat_write_header)                                                               \
    X(Format, avio_closep)                                                                         \
    X(Format, avio_open)                                                                           \
    X(Scale, sws_freeContext)                                                                      \
    X(Scale, sws_getCoefficients)                                                                  \
    X(Scale, sws_getContext)                                                                       \
    X(Scale, sws_scale)                                                                            \
    X(Scale, sws_setColorspaceDetails)

struct TLibav {
#define WIMMELFELD_LIBAV_POINTER(Library, Name) decltype(&::Name) Name = nullptr;
    WIMMELFELD_LIBAV_FUNCTIONS(WIMMELFELD_LIBAV_POINTER)
#undef WIMMELFELD_LIBAV_POINTER
};

// Loads the four libraries of the major versions the headers are of (libavcodec.so.59 for
// FFmpeg 5.1) once per process, on any thread; an empty string when loaded, else why not
// ("cannot load libavcodec.so.59: ..."), the same each time.
const std::string& LoadLibav();

// The loaded functions; only after LoadLibav has succeeded.
const TLibav& Av();

} // namespace wimmelfeld
