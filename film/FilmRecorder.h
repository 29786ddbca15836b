// A film recorded beside a window that must not stand still: the caller hands over copies of
// its frames, and a worker thread encodes them (some 12 ms a frame at 800 x 600, as long as a
// window's whole frame). Between them a small bounded queue: when the encoder falls behind,
// Add waits for a free place, so no frame is ever dropped. An error of the encoder (a full
// disk) ends the film without a file and is reported at the next Add or at Finish. Plain C++,
// no Qt.
#pragma once

#include "FilmWriter.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace wimmelfeld {

// Where the recorder's frames go, on its worker thread: a TFilmWriter, or a test's stand-in.
class TFrameSink {
public:
    virtual ~TFrameSink() = default;
    // As TFilmWriter's: after a failure the sink has abandoned its film.
    virtual std::optional<TFilmError> Add(std::span<const std::uint32_t> Frame) = 0;
    virtual std::optional<TFilmError> Finish() = 0;
    virtual void Abandon() = 0;
};

class TFilmRecorder {
public:
    // Frames waiting for the encoder, at most: each is a copy of FieldWidth * FieldHeight words
    // (1.9 MB), and four cover a window's hiccup without holding much memory.
    static constexpr std::size_t DefaultCapacity = 4;

    explicit TFilmRecorder(std::size_t Capacity = DefaultCapacity);
    ~TFilmRecorder(); // an unfinished film is abandoned
    TFilmRecorder(const TFilmRecorder&) = delete;
    TFilmRecorder& operator=(const TFilmRecorder&) = delete;

    // Opens a TFilmWriter for Path at the live pace (its refusals as TFilmWriter::Open's, at
    // once) and starts the worker. Refused while recording.
    std::optional<TFilmError> Open(const std::string& Path);
    // Starts the worker on Sink, which is ready to take frames.
    void Start(std::unique_ptr<TFrameSink> Sink);
    bool Recording() const { return Worker.joinable(); }

    // Copies Frame (FieldWidth * FieldHeight words) into the queue, waiting while it is full;
    // the film shows it Repeats times in a row (a window that was late catches up without
    // waiting for the encoder, which takes one copy for all). Returns an error the worker met
    // since the last call; then the film is gone, the recorder no longer records, and Frame is
    // not taken. From one thread only.
    std::optional<TFilmError> Add(std::span<const std::uint32_t> Frame, std::uint64_t Repeats = 1);
    // Waits until the queue is encoded, then completes the film. Returns the worker's error or
    // the completion's; either way the recorder no longer records afterwards.
    std::optional<TFilmError> Finish();
    // Ends the film without a file, dropping what is queued.
    void Abandon();

    // Frames taken by Add since Open, each repeat counted: the film's length is Frames() /
    // FilmFramesPerSecond.
    std::uint64_t Frames() const { return Taken; }

private:
    void Work();
    // Ends the worker; Complete: after the queue, with Finish; else dropping it, with Abandon.
    std::optional<TFilmError> Stop(bool Complete);

    const std::size_t Capacity;
    std::unique_ptr<TFrameSink> Sink; // used by the worker only, while it runs
    std::thread Worker;
    std::uint64_t Taken = 0;

    // Shared with the worker, under Lock.
    std::mutex Lock;
    std::condition_variable Queued; // a frame came, or the end was asked for
    std::condition_variable Freed;  // a place in the queue came free, or the worker failed
    struct TQueued {
        std::vector<std::uint32_t> Frame;
        std::uint64_t Repeats;
    };
    std::deque<TQueued> Queue;
    std::vector<std::vector<std::uint32_t>> Spare; // encoded frames' buffers, for reuse
    bool Ending = false;             // no more frames: the worker finishes or abandons and returns
    bool Complete = false;           // with Ending: finish the film rather than abandon it
    std::optional<TFilmError> Error; // the worker's, until reported
};

} // namespace wimmelfeld
