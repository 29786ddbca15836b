#include "FilmWriter.h"

#include "FieldPicture.h"
#include "Libav.h"
#include "Quote.h"

#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace wimmelfeld {

namespace {

// A key frame every 10 s of film, so that a player can seek without decoding far.
constexpr int KeyFrameEvery = 10 * FilmFramesPerSecond;

bool EndsWithNoCase(std::string_view Text, std::string_view Ending) {
    if (Text.size() < Ending.size())
        return false;
    const std::string_view Tail = Text.substr(Text.size() - Ending.size());
    for (std::size_t I = 0; I < Ending.size(); ++I)
        if (std::tolower(static_cast<unsigned char>(Tail[I])) != Ending[I])
            return false;
    return true;
}

std::string AvReason(int Code) {
    char Text[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(Code, Text, sizeof Text);
    return Text;
}

// The encoder's settings for each format, chosen for the field's picture: large flat areas
// and beasts of 2 x 2 pixels, which a coarse quantiser would smear. One thread, since a
// multi-threaded encoder may split the frames differently from run to run; both encoders
// are deterministic on one thread.
struct TFormatSettings {
    const char* Muxer;
    const char* Encoder; // by name; if Debian's libavcodec lacks it, the codec's best
    AVCodecID Codec;
    const char* Options; // the encoder's private options, "key=value:..."
};

constexpr TFormatSettings Mp4Settings{"mp4", "libx264", AV_CODEC_ID_H264, "preset=veryfast:crf=20"};
// A live recording's frames lie a whole time-lapse frame apart (some 20 000 ticks), so the
// food's scattered pixels change wholly from one to the next: veryfast then takes 33 ms a
// frame, all of a 30th of a second, superfast some 19 ms for a third more bytes.
constexpr TFormatSettings Mp4LiveSettings{"mp4", "libx264", AV_CODEC_ID_H264,
                                          "preset=superfast:crf=20"};
// realtime with cpu-used 8 is the fastest VP9 mode; at crf 32 the beasts stay sharp.
constexpr TFormatSettings WebMSettings{"webm", "libvpx-vp9", AV_CODEC_ID_VP9,
                                       "deadline=realtime:cpu-used=8:crf=32:row-mt=0"};

} // namespace

std::optional<TFilmFormat> FilmFormatForPath(std::string_view Path) {
    const std::size_t Slash = Path.find_last_of('/');
    const std::string_view Name = Slash == std::string_view::npos ? Path : Path.substr(Slash + 1);
    if (Name.size() > 4 && EndsWithNoCase(Name, ".mp4"))
        return TFilmFormat::Mp4;
    if (Name.size() > 5 && EndsWithNoCase(Name, ".webm"))
        return TFilmFormat::WebM;
    return std::nullopt;
}

namespace {

// What Open and CheckFilmPath refuse before the encoder starts: the extension, and a path
// where the temporary file cannot be made. File holds the temporary file when accepted.
std::optional<TFilmError> BeginFilm(const std::string& Path, TPendingFile& File) {
    if (!FilmFormatForPath(Path))
        return TFilmError{Path, "a film is written as " + std::string(FilmExtensions) +
                                    " (by the name's extension)"};
    if (const auto Fault = File.Create(Path)) {
        if (Fault->Errno == ESPIPE)
            return TFilmError{Path, "not a regular file (a film is rewritten at its end)"};
        return TFilmError{Path, std::strerror(Fault->Errno)};
    }
    return std::nullopt;
}

} // namespace

std::optional<TFilmError> CheckFilmPath(const std::string& Path) {
    TPendingFile File;
    if (auto Fault = BeginFilm(Path, File))
        return Fault; // File's destructor removes what it made
    if (const std::string& Fault = LoadLibav(); !Fault.empty())
        return TFilmError{Path, Fault};
    return std::nullopt;
}

std::string TFilmError::Message() const {
    return "cannot write " + QuoteShortened(Path) + ": " + Reason;
}

// The libraries' objects of one film, freed in the order that they need.
struct TFilmWriter::TEncoder {
    AVFormatContext* Format = nullptr;
    AVCodecContext* Codec = nullptr;
    AVStream* Stream = nullptr;
    SwsContext* Scale = nullptr;
    AVFrame* Frame = nullptr;
    AVPacket* Packet = nullptr;

    ~TEncoder() {
        Av().av_packet_free(&Packet);
        Av().av_frame_free(&Frame);
        Av().sws_freeContext(Scale);
        Av().avcodec_free_context(&Codec);
        if (Format) {
            Av().avio_closep(&Format->pb);
            Av().avformat_free_context(Format);
        }
    }

    // Writes the packets the encoder has ready; 0 or a library error.
    int Drain() {
        for (;;) {
            int Code = Av().avcodec_receive_packet(Codec, Packet);
            if (Code == AVERROR(EAGAIN) || Code == AVERROR_EOF)
                return 0;
            if (Code < 0)
                return Code;
            // Each frame lasts one frame's time; without it the film's last frame would have
            // none, and a player would count the film a frame short.
            if (Packet->duration == 0)
                Packet->duration = 1;
            Av().av_packet_rescale_ts(Packet, Codec->time_base, Stream->time_base);
            Packet->stream_index = Stream->index;
            Code = Av().av_interleaved_write_frame(Format, Packet); // takes the packet's data
            if (Code < 0)
                return Code;
            if (Format->pb->error < 0)
                return Format->pb->error;
        }
    }
};

TFilmWriter::TFilmWriter() = default;

TFilmWriter::~TFilmWriter() {
    Abandon();
}

void TFilmWriter::Abandon() {
    Encoder.reset(); // closes the library's descriptor before the file goes
    File.Abandon();
}

std::optional<TFilmError> TFilmWriter::Fail(int Code) {
    Abandon();
    return TFilmError{Path, AvReason(Code)};
}

std::optional<TFilmError> TFilmWriter::Open(const std::string& AskedPath, TFilmPace Pace) {
    Abandon();
    Path = AskedPath;
    FrameCount = 0;
    // The libraries' own messages (an encoder's summary at its end) would go to stderr, into
    // the runner's output or the window's terminal; what fails is reported here instead.
    static std::once_flag Quiet;
    std::call_once(Quiet, [] { Av().av_log_set_level(AV_LOG_QUIET); });
    if (auto Fault = BeginFilm(Path, File))
        return Fault;
    if (const std::string& Fault = LoadLibav(); !Fault.empty()) {
        Abandon();
        return TFilmError{Path, Fault};
    }
    const std::optional<TFilmFormat> Format = FilmFormatForPath(Path);
    // VP9's realtime mode at cpu-used 8 is the fastest there is, for either pace.
    const TFormatSettings& Settings = *Format == TFilmFormat::WebM ? WebMSettings
                                      : Pace == TFilmPace::Live    ? Mp4LiveSettings
                                                                   : Mp4Settings;
    Encoder = std::make_unique<TEncoder>();
    TEncoder& E = *Encoder;

    int Code = Av().avformat_alloc_output_context2(&E.Format, nullptr, Settings.Muxer,
                                                   File.TemporaryName().c_str());
    if (Code < 0)
        return Fail(Code);
    // Leaves out the library's version and the random ids of a WebM's segment, so that the
    // same frames give the same bytes.
    E.Format->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec* Codec = Av().avcodec_find_encoder_by_name(Settings.Encoder);
    if (!Codec)
        Codec = Av().avcodec_find_encoder(Settings.Codec);
    if (!Codec) {
        Abandon();
        return TFilmError{Path, std::string("this FFmpeg has no ") +
                                    Av().avcodec_get_name(Settings.Codec) + " encoder"};
    }
    E.Codec = Av().avcodec_alloc_context3(Codec);
    E.Frame = Av().av_frame_alloc();
    E.Packet = Av().av_packet_alloc();
    if (!E.Codec || !E.Frame || !E.Packet)
        return Fail(AVERROR(ENOMEM));
    E.Codec->width = FieldWidth;
    E.Codec->height = FieldHeight;
    E.Codec->time_base = AVRational{1, FilmFramesPerSecond};
    E.Codec->framerate = AVRational{FilmFramesPerSecond, 1};
    E.Codec->pix_fmt = AV_PIX_FMT_YUV420P;
    E.Codec->gop_size = KeyFrameEvery;
    E.Codec->bit_rate = 0; // the quality (crf) decides, not a rate
    E.Codec->thread_count = 1;
    E.Codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // BT.709, limited range, tagged in the stream, so that every player shows the colours
    // the same way.
    E.Codec->color_primaries = AVCOL_PRI_BT709;
    E.Codec->color_trc = AVCOL_TRC_BT709;
    E.Codec->colorspace = AVCOL_SPC_BT709;
    E.Codec->color_range = AVCOL_RANGE_MPEG;
    if (E.Format->oformat->flags & AVFMT_GLOBALHEADER)
        E.Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (std::strcmp(Codec->name, Settings.Encoder) == 0)
        if ((Code = Av().av_opt_set_from_string(E.Codec->priv_data, Settings.Options, nullptr, "=",
                                                ":")) < 0)
            return Fail(Code);
    if ((Code = Av().avcodec_open2(E.Codec, Codec, nullptr)) < 0)
        return Fail(Code);

    E.Stream = Av().avformat_new_stream(E.Format, nullptr);
    if (!E.Stream)
        return Fail(AVERROR(ENOMEM));
    E.Stream->time_base = E.Codec->time_base;
    if ((Code = Av().avcodec_parameters_from_context(E.Stream->codecpar, E.Codec)) < 0)
        return Fail(Code);

    E.Frame->format = E.Codec->pix_fmt;
    E.Frame->width = FieldWidth;
    E.Frame->height = FieldHeight;
    E.Frame->color_primaries = E.Codec->color_primaries;
    E.Frame->color_trc = E.Codec->color_trc;
    E.Frame->colorspace = E.Codec->colorspace;
    E.Frame->color_range = E.Codec->color_range;
    if ((Code = Av().av_frame_get_buffer(E.Frame, 0)) < 0)
        return Fail(Code);
    // The field's words lie in memory as B, G, R and an unused byte: BGR0. Full-range RGB to
    // limited-range BT.709; no scaling, so the filter matters only for the chroma's halving.
    E.Scale = Av().sws_getContext(FieldWidth, FieldHeight, AV_PIX_FMT_BGR0, FieldWidth, FieldHeight,
                                  AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr,
                                  nullptr, nullptr);
    if (!E.Scale)
        return Fail(AVERROR(ENOMEM));
    Av().sws_setColorspaceDetails(E.Scale, Av().sws_getCoefficients(SWS_CS_ITU709), 1,
                                  Av().sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);

    // The library opens the temporary file by name; an MP4's index is moved to its front at
    // the end (faststart), so that a browser can play it while it loads.
    if ((Code = Av().avio_open(&E.Format->pb, File.TemporaryName().c_str(), AVIO_FLAG_WRITE)) < 0)
        return Fail(Code);
    AVDictionary* Options = nullptr;
    if (*Format == TFilmFormat::Mp4)
        Av().av_dict_set(&Options, "movflags", "+faststart", 0);
    Code = Av().avformat_write_header(E.Format, &Options);
    Av().av_dict_free(&Options);
    if (Code < 0)
        return Fail(Code);
    return std::nullopt;
}

std::optional<TFilmError> TFilmWriter::Add(std::span<const std::uint32_t> Frame) {
    assert(Recording());
    assert(Frame.size() == std::size_t(FieldWidth) * FieldHeight);
    TEncoder& E = *Encoder;
    int Code = Av().av_frame_make_writable(E.Frame);
    if (Code < 0)
        return Fail(Code);
    const std::uint8_t* Source[] = {reinterpret_cast<const std::uint8_t*>(Frame.data())};
    const int SourceStride[] = {FieldWidth * 4};
    Av().sws_scale(E.Scale, Source, SourceStride, 0, FieldHeight, E.Frame->data, E.Frame->linesize);
    E.Frame->pts = std::int64_t(FrameCount);
    if ((Code = Av().avcodec_send_frame(E.Codec, E.Frame)) < 0 || (Code = E.Drain()) < 0)
        return Fail(Code);
    ++FrameCount;
    return std::nullopt;
}

std::optional<TFilmError> TFilmWriter::Finish() {
    assert(Recording());
    TEncoder& E = *Encoder;
    int Code = Av().avcodec_send_frame(E.Codec, nullptr);
    if (Code < 0 || (Code = E.Drain()) < 0 || (Code = Av().av_write_trailer(E.Format)) < 0)
        return Fail(Code);
    if (E.Format->pb->error < 0)
        return Fail(E.Format->pb->error);
    if ((Code = Av().avio_closep(&E.Format->pb)) < 0)
        return Fail(Code);
    Encoder.reset();
    if (const auto Fault = File.Commit())
        return TFilmError{Path, std::strerror(Fault->Errno)};
    return std::nullopt;
}

} // namespace wimmelfeld
