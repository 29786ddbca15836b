/*
 * Opens a film with libavformat, picks its best video stream and feeds that stream's packets to a
 * one-thread decoder, then drains it at the end of the file. Each decoded frame goes through
 * Append, which checks its size and format against the stream's and copies its planes when they
 * are kept. Luma, Blue and Red read those copies, laid out as Y, then U, then V. The first failure
 * stops decoding and is left in Film.Error.
 */
#include "DecodedFilm.h"

#include <cstring>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace wimmelfeld::test {

namespace {

// Turns a libav error code into its text, for a decode that stopped on anything other than the end
// of the file.
std::string Reason(int Code) {
    char Text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(Code, Text, sizeof Text);
    return Text;
}

// The planes of a yuv420p frame without padding, when Keep says so; a frame of another size or
// format is an error of the film.
std::string Append(const AVFrame& Frame, TDecodedFilm& Film, bool Keep) {
    // Count is raised before the checks, so every received frame is counted, kept or not, and
    // Index names it from 0.
    const std::size_t Index = Film.Count++;
    if (Frame.width != Film.Width || Frame.height != Film.Height)
        return "frame " + std::to_string(Index) + " is " + std::to_string(Frame.width) + " x " +
               std::to_string(Frame.height);
    if (Frame.format != AV_PIX_FMT_YUV420P)
        return "frame " + std::to_string(Index) + " is not yuv420p";
    if (!Keep)
        return {};
    std::vector<std::uint8_t> Planes;
    for (int Plane = 0; Plane < 3; ++Plane) {
        // Chroma planes are half size, rounded up: a width of 801 gives 401 chroma columns.
        const int Width = Plane == 0 ? Frame.width : (Frame.width + 1) / 2;
        const int Height = Plane == 0 ? Frame.height : (Frame.height + 1) / 2;
        for (int Row = 0; Row < Height; ++Row) {
            // A row in the frame may be longer than Width because of padding, so only Width bytes
            // of each row are copied.
            const std::uint8_t* Start =
                Frame.data[Plane] + std::ptrdiff_t(Row) * Frame.linesize[Plane];
            Planes.insert(Planes.end(), Start, Start + Width);
        }
    }
    Film.Frames.push_back(std::move(Planes));
    return {};
}

} // namespace

std::uint8_t TDecodedFilm::Luma(std::size_t Index, int X, int Y) const {
    // The Y plane comes first, with Width bytes per row; at() throws for a frame index that was
    // not kept.
    return Frames.at(Index).at(std::size_t(Y) * Width + X);
}

std::uint8_t TDecodedFilm::Blue(std::size_t Index, int X, int Y) const {
    // The U plane starts after Width * Height luma bytes and has Width / 2 bytes per row: for 800
    // x 600 it starts at 480000, and pixel (5, 3) is byte 480000 + 400 + 2.
    const std::size_t Plane = std::size_t(Width) * Height;
    return Frames.at(Index).at(Plane + std::size_t(Y / 2) * (Width / 2) + X / 2);
}

std::uint8_t TDecodedFilm::Red(std::size_t Index, int X, int Y) const {
    const std::size_t Plane = std::size_t(Width) * Height;
    // The V plane follows U, which is a quarter the size of Y: for 800 x 600 it starts at 600000.
    return Frames.at(Index).at(Plane + Plane / 4 + std::size_t(Y / 2) * (Width / 2) + X / 2);
}

namespace {

// Every frame's planes, or with Only those of frame Only alone.
TDecodedFilm Decode(const std::string& Path, std::optional<std::size_t> Only) {
    TDecodedFilm Film;
    AVFormatContext* Format = nullptr;
    AVCodecContext* Codec = nullptr;
    AVPacket* Packet = av_packet_alloc();
    AVFrame* Frame = av_frame_alloc();
    // Each step runs only while Code is non-negative, so the first failure skips the rest and is
    // reported after the loop.
    int Code = avformat_open_input(&Format, Path.c_str(), nullptr, nullptr);
    if (Code >= 0)
        Code = avformat_find_stream_info(Format, nullptr);
    int Stream = -1;
    if (Code >= 0)
        Code = Stream = av_find_best_stream(Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (Code >= 0) {
        const AVCodecParameters& Parameters = *Format->streams[Stream]->codecpar;
        Film.Codec = avcodec_get_name(Parameters.codec_id);
        Film.Width = Parameters.width;
        Film.Height = Parameters.height;
        const char* Name = av_get_pix_fmt_name(AVPixelFormat(Parameters.format));
        Film.PixelFormat = Name ? Name : "";
        Film.FramesPerSecond = av_q2d(Format->streams[Stream]->r_frame_rate);
        const AVCodec* Decoder = avcodec_find_decoder(Parameters.codec_id);
        Codec = Decoder ? avcodec_alloc_context3(Decoder) : nullptr;
        Code =
            Codec ? avcodec_parameters_to_context(Codec, &Parameters) : AVERROR_DECODER_NOT_FOUND;
        if (Code >= 0) {
            Codec->thread_count = 1;
            Code = avcodec_open2(Codec, Decoder, nullptr);
        }
    }
    // Packets until the end, then the decoder drained.
    bool Draining = false;
    while (Code >= 0 && Film.Error.empty()) {
        if (!Draining) {
            Code = av_read_frame(Format, Packet);
            // A null packet puts the decoder into draining, after which receive_frame gives the
            // remaining frames and then AVERROR_EOF.
            if (Code == AVERROR_EOF) {
                Draining = true;
                Code = avcodec_send_packet(Codec, nullptr);
            } else if (Code >= 0) {
                // Packets of other streams are released without being decoded.
                if (Packet->stream_index == Stream)
                    Code = avcodec_send_packet(Codec, Packet);
                av_packet_unref(Packet);
            }
        }
        while (Code >= 0 && Film.Error.empty()) {
            Code = avcodec_receive_frame(Codec, Frame);
            if (Code >= 0)
                Film.Error = Append(*Frame, Film, !Only || *Only == Film.Count);
        }
        // EAGAIN before the end means the decoder wants another packet, so reading goes on.
        if (Code == AVERROR(EAGAIN) && !Draining)
            Code = 0;
    }
    // AVERROR_EOF is the normal end; any other code is reported as its text.
    if (Film.Error.empty() && Code != AVERROR_EOF)
        Film.Error = Reason(Code);
    av_frame_free(&Frame);
    av_packet_free(&Packet);
    avcodec_free_context(&Codec);
    avformat_close_input(&Format);
    // An index past the last frame leaves Frames empty; the error then gives the frame count.
    if (Film.Error.empty() && Only && Film.Frames.empty())
        Film.Error = "the film has " + std::to_string(Film.Count) + " frames, no frame " +
                     std::to_string(*Only);
    return Film;
}

} // namespace

TDecodedFilm DecodeFilm(const std::string& Path) {
    return Decode(Path, std::nullopt);
}

TDecodedFilm DecodeFilmFrame(const std::string& Path, std::size_t Index) {
    return Decode(Path, Index);
}

} // namespace wimmelfeld::test
