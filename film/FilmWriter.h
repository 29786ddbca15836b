// Films of the field: frames of FieldWidth x FieldHeight pixels, 30 to a second of film, as
// MP4 (H.264, yuv420p, which browsers, presentation programs and phones play) or WebM (VP9),
// by the file's extension. The film appears at its path only when finished (TPendingFile);
// the same frames give the same file, byte for byte, on one build. Through FFmpeg's
// libavformat, libavcodec and libswscale; no Qt.
#pragma once

#include "AtomicFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wimmelfeld {

enum class TFilmFormat { Mp4, WebM };

constexpr int FilmFramesPerSecond = 30;

// How the encoder spends its time: Compact, the fewest bytes at a pace of some 12 ms a frame
// for frames a few hundred ticks apart (the runner's films); Live, fast enough for a recording
// in the window's time-lapse to keep up with 30 frames a second on one core, for some more
// bytes.
enum class TFilmPace { Compact, Live };

// By the path's extension, case-insensitive as for the charts: .mp4, .webm; none otherwise
// (also for a name that is only the extension, a hidden file without one).
std::optional<TFilmFormat> FilmFormatForPath(std::string_view Path);

// What a refusal of another extension names: the two that work.
constexpr std::string_view FilmExtensions = ".mp4 or .webm";

struct TFilmError {
    std::string Path;   // the path asked for, not the temporary name
    std::string Reason; // the system's or the encoder's words

    // "cannot write 'PATH': REASON", as TFileError::Message.
    std::string Message() const;
};

// Checks early, before a long run, what Open would refuse of Path (its extension, its
// directory, a device), in the same words. Leaves nothing behind.
std::optional<TFilmError> CheckFilmPath(const std::string& Path);

class TFilmWriter {
public:
    TFilmWriter();
    ~TFilmWriter(); // an unfinished film is abandoned
    TFilmWriter(const TFilmWriter&) = delete;
    TFilmWriter& operator=(const TFilmWriter&) = delete;

    // Starts a film for Path in the format of its extension: the encoder ready and the
    // temporary file begun beside Path. A path of another extension, a directory, a device or
    // FIFO (a film is rewritten at its end) and a path that cannot be written are refused.
    std::optional<TFilmError> Open(const std::string& Path, TFilmPace Pace = TFilmPace::Compact);
    bool Recording() const { return Encoder != nullptr; }

    // Adds one frame: FieldWidth * FieldHeight words, row by row, each 0xXXRRGGBB (the field
    // picture's TNativePixel; the top byte is ignored). On a failure (a full disk) the film is
    // abandoned and the writer is no longer recording.
    std::optional<TFilmError> Add(std::span<const std::uint32_t> Frame);

    // Encodes what is left, completes the file and renames it to the path. On a failure
    // nothing is left at the path, nor a temporary file.
    std::optional<TFilmError> Finish();

    // Ends the film without a file: the temporary file is removed.
    void Abandon();

    std::uint64_t Frames() const { return FrameCount; }

private:
    struct TEncoder;
    std::optional<TFilmError> Fail(int Code);

    std::unique_ptr<TEncoder> Encoder; // null: not recording
    TPendingFile File;
    std::string Path;
    std::uint64_t FrameCount = 0;
};

} // namespace wimmelfeld
