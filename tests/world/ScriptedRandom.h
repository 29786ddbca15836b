// Random sources for the world's tests: a scripted one that returns given numbers, and a
// recording one that passes the real generator's numbers through. Both record the range of
// every draw, so a test can show the order in which a procedure draws.
#pragma once

#include "RandomSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

namespace wimmelfeld::test {

// The range recorded for a real draw, Random(); no integer draw has range 0.
constexpr std::uint32_t Real = 0;

// Returns the scripted numbers in order: an integer draw Random(m) takes the next number as
// its result (it must be a whole number in 0..m-1), a real draw Random() takes it as the real.
// Past the end of the script the fallbacks answer (0 and 0.0 unless a test sets others), and
// Unscripted counts those draws.
class TScriptedRandom final : public TRandomSource {
public:
    TScriptedRandom& Then(double Value) {
        Script.push_back(Value);
        return *this;
    }
    TScriptedRandom& Then(std::initializer_list<double> Values) {
        Script.insert(Script.end(), Values.begin(), Values.end());
        return *this;
    }

    std::uint32_t Random(std::uint32_t Range) override {
        Ranges.push_back(Range);
        if (Range == 0)
            ADD_FAILURE() << "Random(0) at draw " << Ranges.size();
        if (Script.empty()) {
            ++Unscripted;
            return IntFallback ? IntFallback(Range) : 0;
        }
        const double Value = Script.front();
        Script.pop_front();
        if (!(Value >= 0 && Value < double(Range) && Value == std::floor(Value)))
            ADD_FAILURE() << "draw " << Ranges.size() << " is Random(" << Range
                          << ") but the script gives " << Value;
        return std::uint32_t(Value);
    }

    double Random() override {
        Ranges.push_back(Real);
        if (Script.empty()) {
            ++Unscripted;
            return RealFallback;
        }
        const double Value = Script.front();
        Script.pop_front();
        if (!(Value >= 0 && Value < 1))
            ADD_FAILURE() << "draw " << Ranges.size() << " is Random() but the script gives "
                          << Value;
        return Value;
    }

    std::size_t Left() const { return Script.size(); }

    std::vector<std::uint32_t> Ranges; // one entry per draw: m for Random(m), Real for Random()
    std::size_t Unscripted = 0;
    std::function<std::uint32_t(std::uint32_t)> IntFallback; // empty: 0
    double RealFallback = 0;

private:
    std::deque<double> Script;
};

// The real generator, with the range of every draw recorded.
class TRecordingRandom final : public TRandomSource {
public:
    explicit TRecordingRandom(std::uint32_t Seed) : Inner(Seed) {}

    std::uint32_t Random(std::uint32_t Range) override {
        Ranges.push_back(Range);
        if (Range == 0)
            ++ZeroRanges;
        return Inner.Random(Range);
    }
    double Random() override {
        Ranges.push_back(Real);
        return Inner.Random();
    }

    std::vector<std::uint32_t> Ranges;
    std::size_t ZeroRanges = 0;

private:
    TMtRandom Inner;
};

} // namespace wimmelfeld::test
