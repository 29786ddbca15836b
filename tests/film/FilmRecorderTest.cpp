// The recorder's queue between the window and the encoder: frames reach the writer whole and in
// order, Add waits for a free place rather than dropping a frame, the writer's error comes back
// at the next Add or at Finish, and Finish encodes what is queued before it completes the film.
#include "FilmRecorder.h"
#include "DecodedFilm.h"
#include "FileTestSupport.h"
#include "Run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace wimmelfeld::test {
namespace {

using TFrame = std::vector<std::uint32_t>;

// What the worker did with its sink, seen from the test's thread.
struct TSinkLog {
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<TFrame> Frames; // each frame the sink took, whole
    int Finishes = 0, Abandons = 0;
    int Permits = -1; // frames the sink may still take before it waits; -1: any
    int FailAt = -1;  // the index of the frame whose Add fails; -1: none
    bool FailFinish = false;

    // Lets the sink take Count more frames.
    void Permit(int Count) {
        {
            const std::lock_guard Guard(Lock);
            Permits += Count;
        }
        Changed.notify_all();
    }
    // Waits until the sink has met at least Count frames (taken or failed).
    void AwaitFrames(std::size_t Count) {
        std::unique_lock Guard(Lock);
        Changed.wait(Guard, [&] { return Frames.size() >= Count; });
    }
    std::size_t FrameCount() {
        const std::lock_guard Guard(Lock);
        return Frames.size();
    }
};

class TLoggingSink final : public TFrameSink {
public:
    explicit TLoggingSink(TSinkLog& Log) : Log(Log) {}
    std::optional<TFilmError> Add(std::span<const std::uint32_t> Frame) override {
        std::unique_lock Guard(Log.Lock);
        Log.Changed.wait(Guard, [this] { return Log.Permits != 0; });
        if (Log.Permits > 0)
            --Log.Permits;
        const bool Fails = int(Log.Frames.size()) == Log.FailAt;
        Log.Frames.emplace_back(Frame.begin(), Frame.end());
        Log.Changed.notify_all();
        if (Fails)
            return TFilmError{"film.mp4", "No space left on device"};
        return std::nullopt;
    }
    std::optional<TFilmError> Finish() override {
        const std::lock_guard Guard(Log.Lock);
        ++Log.Finishes;
        if (Log.FailFinish)
            return TFilmError{"film.mp4", "Input/output error"};
        return std::nullopt;
    }
    void Abandon() override {
        const std::lock_guard Guard(Log.Lock);
        ++Log.Abandons;
    }

private:
    TSinkLog& Log;
};

// Frame Index: a few words that differ from every other frame's in each word.
TFrame NumberedFrame(std::uint32_t Index) {
    return {Index, Index * 3 + 1, ~Index};
}

// Each frame reaches the writer as often as it was to be repeated, in the order added.
TEST(FilmRecorder, KeepsEveryFrameInOrder) {
    TSinkLog Log;
    TFilmRecorder Recorder(2);
    Recorder.Start(std::make_unique<TLoggingSink>(Log));
    std::vector<TFrame> Added;
    for (std::uint32_t I = 0; I < 50; ++I) {
        const std::uint64_t Repeats = 1 + I % 3;
        ASSERT_EQ(Recorder.Add(NumberedFrame(I), Repeats), std::nullopt);
        Added.insert(Added.end(), Repeats, NumberedFrame(I));
    }
    EXPECT_EQ(Recorder.Frames(), 99u);
    ASSERT_EQ(Recorder.Finish(), std::nullopt);
    EXPECT_FALSE(Recorder.Recording());
    EXPECT_EQ(Log.Frames, Added);
    EXPECT_EQ(Log.Finishes, 1);
    EXPECT_EQ(Log.Abandons, 0);
}

// A frame is a copy: the caller may paint its buffer anew as soon as Add returns.
TEST(FilmRecorder, TakesACopyOfTheFrame) {
    TSinkLog Log;
    Log.Permits = 0; // the sink holds back until the caller has changed its buffer
    TFilmRecorder Recorder(2);
    Recorder.Start(std::make_unique<TLoggingSink>(Log));
    TFrame Buffer = NumberedFrame(1);
    ASSERT_EQ(Recorder.Add(Buffer), std::nullopt);
    Buffer = NumberedFrame(2);
    ASSERT_EQ(Recorder.Add(Buffer), std::nullopt);
    Log.Permit(2);
    ASSERT_EQ(Recorder.Finish(), std::nullopt);
    EXPECT_EQ(Log.Frames, (std::vector<TFrame>{NumberedFrame(1), NumberedFrame(2)}));
}

// With the encoder held up, the queue fills; the next Add returns only once the encoder has
// taken a frame, and Finish on the full queue still encodes every frame before completing.
TEST(FilmRecorder, WaitsOnAFullQueueAndFinishesIt) {
    constexpr std::size_t Capacity = 3;
    TSinkLog Log;
    Log.Permits = 0;
    TFilmRecorder Recorder(Capacity);
    Recorder.Start(std::make_unique<TLoggingSink>(Log));
    // One frame in the held-up encoder, Capacity in the queue: all taken at once.
    for (std::uint32_t I = 0; I <= Capacity; ++I)
        ASSERT_EQ(Recorder.Add(NumberedFrame(I)), std::nullopt);

    std::atomic<std::size_t> EncodedWhenTaken{0};
    std::thread Caller([&] {
        EXPECT_EQ(Recorder.Add(NumberedFrame(Capacity + 1)), std::nullopt);
        EncodedWhenTaken = Log.FrameCount();
    });
    Log.Permit(1);
    Caller.join();
    // A place came free only when the encoder had finished a frame and taken the next.
    EXPECT_GE(EncodedWhenTaken.load(), 1u);

    std::thread Finisher([&] { EXPECT_EQ(Recorder.Finish(), std::nullopt); });
    Log.Permit(int(Capacity) + 1);
    Finisher.join();
    ASSERT_EQ(Log.Frames.size(), Capacity + 2);
    for (std::uint32_t I = 0; I < Capacity + 2; ++I)
        EXPECT_EQ(Log.Frames[I], NumberedFrame(I)) << "frame " << I;
    EXPECT_EQ(Log.Finishes, 1);
}

// The writer fails at frame FailAt (a full disk). The error comes back at the next Add once the
// worker met it, or at Finish when that comes first; the recorder then no longer records and
// the film is neither completed nor written on.
TEST(FilmRecorder, ReportsTheWritersErrorAtTheNextAddOrAtFinish) {
    struct TCase {
        const char* Label;
        int FailAt;
        bool ThenAdd; // report at an Add; else at Finish
    };
    for (const TCase& Case :
         {TCase{"first frame, at Add", 0, true}, TCase{"third frame, at Add", 2, true},
          TCase{"first frame, at Finish", 0, false}, TCase{"third frame, at Finish", 2, false}}) {
        SCOPED_TRACE(Case.Label);
        TSinkLog Log;
        Log.FailAt = Case.FailAt;
        TFilmRecorder Recorder(4);
        Recorder.Start(std::make_unique<TLoggingSink>(Log));
        for (int I = 0; I <= Case.FailAt; ++I)
            ASSERT_EQ(Recorder.Add(NumberedFrame(std::uint32_t(I))), std::nullopt);
        std::optional<TFilmError> Fault;
        if (Case.ThenAdd) {
            // The worker records its error just after the writer returns it: the Adds until
            // then are taken (and go nowhere), the first one after reports it.
            Log.AwaitFrames(std::size_t(Case.FailAt) + 1);
            for (int Tries = 0; !Fault && Tries < 1000000; ++Tries) {
                Fault = Recorder.Add(NumberedFrame(99));
                std::this_thread::yield();
            }
        } else {
            Fault = Recorder.Finish();
        }
        ASSERT_NE(Fault, std::nullopt);
        EXPECT_EQ(Fault->Message(), "cannot write 'film.mp4': No space left on device");
        EXPECT_FALSE(Recorder.Recording());
        EXPECT_EQ(Log.Frames.size(), std::size_t(Case.FailAt) + 1);
        EXPECT_EQ(Log.Finishes, 0);
        EXPECT_EQ(Log.Abandons, 0); // the writer abandoned its film itself
    }
}

TEST(FilmRecorder, ReportsAFailedCompletion) {
    TSinkLog Log;
    Log.FailFinish = true;
    TFilmRecorder Recorder;
    Recorder.Start(std::make_unique<TLoggingSink>(Log));
    ASSERT_EQ(Recorder.Add(NumberedFrame(0)), std::nullopt);
    const std::optional<TFilmError> Fault = Recorder.Finish();
    ASSERT_NE(Fault, std::nullopt);
    EXPECT_EQ(Fault->Reason, "Input/output error");
    EXPECT_FALSE(Recorder.Recording());
}

// Abandoned (or destroyed) with frames queued: the film is abandoned, never completed.
TEST(FilmRecorder, AbandonsWithoutCompleting) {
    for (const bool Destroyed : {false, true}) {
        SCOPED_TRACE(Destroyed ? "destroyed" : "abandoned");
        TSinkLog Log;
        Log.Permits = 0;
        {
            TFilmRecorder Recorder(2);
            Recorder.Start(std::make_unique<TLoggingSink>(Log));
            for (std::uint32_t I = 0; I < 3; ++I)
                ASSERT_EQ(Recorder.Add(NumberedFrame(I)), std::nullopt);
            Log.Permit(1000);
            if (!Destroyed) {
                Recorder.Abandon();
                EXPECT_FALSE(Recorder.Recording());
            }
        }
        EXPECT_EQ(Log.Finishes, 0);
        EXPECT_EQ(Log.Abandons, 1);
    }
}

// Through the real writer: a film of every frame added, and a refused path reported by Open.
TEST(FilmRecorder, WritesAFilmThatDecodes) {
    TScratchDir Dir;
    TRun Run(7);
    Run.NewWorld();
    TFilmRecorder Recorder(2);
    ASSERT_EQ(Recorder.Open(Dir / "film.mp4"), std::nullopt);
    EXPECT_NE(Recorder.Open(Dir / "other.mp4"), std::nullopt); // one film at a time
    for (int I = 0; I < 12; ++I) {
        Run.Step();
        ASSERT_EQ(
            Recorder.Add({Run.World().Picture.NativeData(), std::size_t(FieldWidth) * FieldHeight}),
            std::nullopt);
    }
    ASSERT_EQ(Recorder.Finish(), std::nullopt);
    const TDecodedFilm Film = DecodeFilm(Dir / "film.mp4");
    ASSERT_EQ(Film.Error, "");
    EXPECT_EQ(Film.Codec, "h264");
    EXPECT_EQ(Film.Frames.size(), 12u);
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"film.mp4"});

    const std::optional<TFilmError> Refused = Recorder.Open(Dir / "missing/film.webm");
    ASSERT_NE(Refused, std::nullopt);
    EXPECT_EQ(Refused->Reason, "No such file or directory");
    EXPECT_FALSE(Recorder.Recording());
}

} // namespace
} // namespace wimmelfeld::test
