/*
 * Records a film on a worker thread. Open or Start hands the worker a sink; Add copies each frame
 * into a bounded queue under Lock, and Work takes frames off the queue and passes each to the sink
 * once per repeat, dropping the lock while it encodes. Stop sets Ending and Complete, wakes the
 * worker and joins it, so the film is either finished after the queue or abandoned at once. A
 * sink's failure is kept in Error, empties the queue and wakes Add, which then stops the recorder
 * and returns it. Used buffers come back through Spare for reuse.
 */
#include "FilmRecorder.h"

#include <cassert>
#include <utility>

namespace wimmelfeld {

namespace {

// Adapts a TFilmWriter, opened at the live pace, to the recorder's sink.
class TWriterSink final : public TFrameSink {
public:
    std::optional<TFilmError> Open(const std::string& Path) {
        return Film.Open(Path, TFilmPace::Live);
    }
    std::optional<TFilmError> Add(std::span<const std::uint32_t> Frame) override {
        return Film.Add(Frame);
    }
    std::optional<TFilmError> Finish() override { return Film.Finish(); }
    void Abandon() override { Film.Abandon(); }

private:
    TFilmWriter Film;
};

} // namespace

TFilmRecorder::TFilmRecorder(std::size_t Capacity) : Capacity(Capacity) {
    assert(Capacity > 0);
}

TFilmRecorder::~TFilmRecorder() {
    if (Recording())
        Abandon();
}

std::optional<TFilmError> TFilmRecorder::Open(const std::string& Path) {
    if (Recording())
        return TFilmError{Path, "a film is being recorded already"};
    auto Writer = std::make_unique<TWriterSink>();
    if (auto Fault = Writer->Open(Path))
        return Fault;
    Start(std::move(Writer));
    return std::nullopt;
}

void TFilmRecorder::Start(std::unique_ptr<TFrameSink> NewSink) {
    assert(!Recording() && NewSink != nullptr);
    Sink = std::move(NewSink);
    Taken = 0;
    Ending = Complete = false;
    Error.reset();
    Worker = std::thread(&TFilmRecorder::Work, this);
}

std::optional<TFilmError> TFilmRecorder::Add(std::span<const std::uint32_t> Frame,
                                             std::uint64_t Repeats) {
    assert(Recording() && Repeats > 0);
    std::vector<std::uint32_t> Copy;
    {
        std::unique_lock Guard(Lock);
        Freed.wait(Guard, [this] { return Queue.size() < Capacity || Error.has_value(); });
        if (Error) {
            Guard.unlock();
            // The worker has already returned after its failure, so Stop only joins it and hands
            // back Error; Frame is not queued.
            return Stop(false);
        }
        if (!Spare.empty()) {
            Copy = std::move(Spare.back());
            Spare.pop_back();
        }
    }
    // Outside the lock, so that the worker takes the next frame meanwhile. Only the one caller
    // adds, so the place found free stays free.
    Copy.assign(Frame.begin(), Frame.end());
    {
        const std::lock_guard Guard(Lock);
        Queue.push_back({std::move(Copy), Repeats});
    }
    Queued.notify_one();
    // Counted only once queued, so a frame refused with an error never counts in Frames().
    Taken += Repeats;
    return std::nullopt;
}

std::optional<TFilmError> TFilmRecorder::Finish() {
    assert(Recording());
    return Stop(true);
}

void TFilmRecorder::Abandon() {
    if (Recording())
        Stop(false);
}

std::optional<TFilmError> TFilmRecorder::Stop(bool CompleteFilm) {
    {
        const std::lock_guard Guard(Lock);
        Ending = true;
        Complete = CompleteFilm;
    }
    Queued.notify_one();
    Worker.join();
    // Error is read without the lock only after the join, when the worker can no longer write it.
    std::optional<TFilmError> Result = std::move(Error);
    Error.reset();
    Queue.clear();
    Spare.clear(); // the buffers' 1.9 MB each are not kept between films
    Sink.reset();
    return Result;
}

void TFilmRecorder::Work() {
    std::unique_lock Guard(Lock);
    for (;;) {
        Queued.wait(Guard, [this] { return !Queue.empty() || Ending; });
        // An empty queue here means Ending was asked for; an abandon breaks at once even with
        // frames still queued.
        if (Queue.empty() || (Ending && !Complete))
            break;
        TQueued Next = std::move(Queue.front());
        Queue.pop_front();
        Freed.notify_one(); // the caller may copy its next frame while this one is encoded
        std::optional<TFilmError> Fault;
        // Checked between copies, so an Abandon during a frame of, say, 5 repeats stops after the
        // copy in progress.
        for (std::uint64_t I = 0; I < Next.Repeats && !Fault && !(Ending && !Complete); ++I) {
            Guard.unlock();
            Fault = Sink->Add(Next.Frame);
            Guard.lock();
        }
        Spare.push_back(std::move(Next.Frame));
        if (Fault) {
            // The writer has abandoned its film; what is queued can go nowhere.
            Error = std::move(Fault);
            Queue.clear();
            Freed.notify_one();
            return;
        }
    }
    if (!Complete) {
        Sink->Abandon();
        return;
    }
    Guard.unlock();
    std::optional<TFilmError> Fault = Sink->Finish();
    Guard.lock();
    Error = std::move(Fault);
}

} // namespace wimmelfeld
