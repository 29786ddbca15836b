#include "StateCompression.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace wimmelfeld {

std::string DeflateText(std::string_view Text) {
    z_stream Stream{};
    // zlib's default level: level 9 makes a state of 10^8 ticks 6 % smaller in six times the
    // time (1.1 s against 0.18 s), which the window's save would spend on its thread.
    if (deflateInit(&Stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    std::string Out(deflateBound(&Stream, uLong(Text.size())), '\0');
    Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Text.data()));
    Stream.avail_in = uInt(Text.size());
    Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
    Stream.avail_out = uInt(Out.size());
    // deflateBound's room takes the whole stream in one call.
    const int Result = deflate(&Stream, Z_FINISH);
    const uLong Written = Stream.total_out;
    deflateEnd(&Stream);
    if (Result != Z_STREAM_END)
        throw std::runtime_error("compressing the world's state failed");
    Out.resize(Written);
    return Out;
}

std::optional<std::string> InflateText(std::string_view Data, std::size_t MaxBytes,
                                       std::string& Why) {
    z_stream Stream{};
    if (inflateInit(&Stream) != Z_OK)
        throw std::bad_alloc();
    Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
    Stream.avail_in = uInt(Data.size());
    std::string Out;
    // In pieces, so that a small stream that claims much allocates only what it gives.
    constexpr std::size_t Piece = std::size_t(1) << 20;
    // Z_BUF_ERROR: no progress, the input ended before the stream did.
    int Result = Z_OK;
    while (Result == Z_OK) {
        if (Out.size() >= MaxBytes + 1) // one byte past the limit tells a stream that is over
            break;
        const std::size_t Had = Out.size();
        const std::size_t Room = std::min(Piece, MaxBytes + 1 - Had);
        Out.resize(Had + Room);
        Stream.next_out = reinterpret_cast<Bytef*>(Out.data() + Had);
        Stream.avail_out = uInt(Room);
        Result = inflate(&Stream, Z_NO_FLUSH);
        Out.resize(Had + Room - Stream.avail_out);
    }
    const bool Ended = Result == Z_STREAM_END;
    const bool Rest = Stream.avail_in != 0;
    inflateEnd(&Stream);
    if (Result == Z_MEM_ERROR)
        throw std::bad_alloc();
    if (Out.size() > MaxBytes) {
        Why = "the state inflates to more than " + std::to_string(MaxBytes) + " bytes";
        return std::nullopt;
    }
    if (!Ended) {
        Why = Result == Z_DATA_ERROR || Result == Z_NEED_DICT
                  ? "the compressed state is not a zlib stream"
                  : "the compressed state ends before its zlib stream";
        return std::nullopt;
    }
    if (Rest) {
        Why = "bytes after the end of the compressed state";
        return std::nullopt;
    }
    return Out;
}

} // namespace wimmelfeld
