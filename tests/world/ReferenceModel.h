// A second, deliberately plain implementation of the world's rules (with the same random
// source and mended faults), written from the rules alone: the living beasts in a vector that
// shrinks on a death and grows on a birth, a bare pixel array, the lottery built anew with pow
// at every step. Its rules share no code with world/; run side by side with the world from
// the same seed, the two must agree tick by tick (tests/world/ReferenceModelTest.cpp). It is
// also the plain transcription whose speed bench/PlainRun.cpp measures.
#pragma once

#include "Digest.h"
#include "ReferenceRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace wimmelfeld::test {

// Living holds only beasts that are alive. The digests compare them in order, so a beast's
// position in Living must follow the order of the world's table.
class TModel {
public:
    // R is the only random source, so every step below must draw in the same order as the world.
    // One extra or missing draw shifts every later value.
    explicit TModel(std::uint32_t Seed) : R(Seed) {}

    struct TAnimal {
        int X, Y, OldX, OldY, Direction, Age, Generation, Energy;
        // The genes are 64-bit for the weight arithmetic in Turn. The digest takes only their low
        // 32 bits.
        std::int64_t Genes[6];
    };
    std::vector<TAnimal> Living;
    // The pixels are 800 x 600, row by row, with (X, Y) at Y * 800 + X. They start in the colour
    // that Square uses to wipe.
    std::vector<std::uint32_t> Pixels = std::vector<std::uint32_t>(800 * 600, 0x583D2C);

    void NewWorld() {
        std::fill(Pixels.begin(), Pixels.end(), 0x583D2Cu);
        for (int I = 0; I < 16000; ++I)
            Rain();
        Living.clear();
        for (int I = 1; I <= 20; ++I) {
            TAnimal A{};
            // Beasts 1 to 19 land at columns 5..799 and rows 5..599. The twentieth lands in
            // 80..119 both ways. Each beast draws X, then Y, then a direction 1..6, the range
            // sequence {795, 595, 6} and {40, 40, 6} that NewWorldTest expects.
            A.X = I < 20 ? int(R.Int(795)) + 5 : int(R.Int(40)) + 80;
            A.Y = I < 20 ? int(R.Int(595)) + 5 : int(R.Int(40)) + 80;
            A.OldX = A.X;
            A.OldY = A.Y;
            A.Direction = int(R.Int(6)) + 1;
            A.Generation = 1;
            A.Energy = 200;
            Living.push_back(A);
        }
        Draw();
    }

    // Rain comes first. Then each beast in turn moves, ages, eats or starves, and may die or
    // divide. One draw pass at the end paints the result.
    void Step() {
        Rain();
        for (std::size_t I = 0; I < Living.size(); ++I) {
            Move(Living[I]);
            Living[I].Age += 1;
            // The pixel is read at the new position before Draw paints there. The food is not
            // cleared here; the beast's square overdraws it.
            const bool Food = Pixel(Living[I].X, Living[I].Y) == 0x808080;
            // A beast on food gains 40, otherwise it loses 1. Energy is capped at 1500.
            Living[I].Energy = std::min(Living[I].Energy + (Food ? 40 : -1), 1500);
            if (Living[I].Energy < 1) {
                // Only the old square is wiped, because the new one has not been drawn yet.
                Square(Living[I].OldX, Living[I].OldY, 0x583D2C);
                Living.erase(Living.begin() + std::ptrdiff_t(I));
            }
            // The size check covers an erase that removed the last beast. Division needs both
            // values strictly above 800.
            if (I < Living.size() && Living[I].Age > 800 && Living[I].Energy > 800)
                Divide(I);
        }
        Draw();
    }

private:
    TReferenceRandom R;

    // There is no bounds check. Callers keep coordinates in range: rain 1..799 and 1..599, moves
    // clamped to 4..797 and 4..597.
    std::uint32_t& Pixel(int X, int Y) { return Pixels[std::size_t(Y * 800 + X)]; }
    // The 2 x 2 square has (X, Y) as its lower-right pixel.
    void Square(int X, int Y, std::uint32_t C) {
        Pixel(X - 1, Y - 1) = Pixel(X, Y - 1) = Pixel(X - 1, Y) = Pixel(X, Y) = C;
    }
    // Each old square is wiped just before its new one is drawn. A later beast's wipe can
    // therefore blank part of an earlier beast.
    void Draw() {
        for (const TAnimal& A : Living) {
            Square(A.OldX, A.OldY, 0x583D2C);
            Square(A.X, A.Y, 0x00FFFF);
        }
    }
    void Rain() {
        for (int I = 0; I < 2; ++I) {
            const int X = int(R.Int(799)) + 1;
            const int Y = int(R.Int(599)) + 1;
            Pixel(X, Y) = 0x808080;
        }
        for (int I = 0; I < 4; ++I) {
            // Sine gives the column and cosine the row, around (100, 100), with radius 0..49.
            // nearbyint under the default rounding mode sends halves to the even neighbour.
            const double A = R.Real() * 2 * 3.141592653589793;
            const double Radius = double(R.Int(50));
            Pixel(int(std::nearbyint(100 + Radius * std::sin(A))),
                  int(std::nearbyint(100 + Radius * std::cos(A)))) = 0x808080;
        }
    }
    // Each gene K weighs 2^(gene − top), so the top gene weighs 1; genes more than 3000 below
    // weigh 0. Direction K+1 gets round(100 W/S) tickets. For example, six equal genes give 17
    // tickets each, 102 in all. One top gene with the rest 1 below gives 29 + 5 x 14 = 99.
    int Turn(const TAnimal& A) {
        std::int64_t Top = A.Genes[0];
        for (std::int64_t G : A.Genes)
            Top = std::max(Top, G);
        double W[6], S = 0;
        for (int K = 0; K < 6; ++K) {
            W[K] = A.Genes[K] - Top < -3000 ? 0.0 : std::pow(2.0, double(A.Genes[K] - Top));
            S += W[K];
        }
        std::vector<int> Lottery;
        for (int K = 0; K < 6; ++K)
            Lottery.insert(Lottery.end(),
                           std::size_t(std::uint8_t(std::nearbyint(100 * (W[K] / S)))), K + 1);
        // A single draw picks a ticket uniformly, so the drawn range is the lottery's size, which
        // varies.
        return Lottery[R.Int(std::uint32_t(Lottery.size()))];
    }
    void Move(TAnimal& A) {
        // The tables are indexed by direction 1..6; index 0 is unused. Columns mirrors the X step
        // and Rows mirrors the Y step. For example, direction 2 (+2, −1) maps through Columns to 6
        // (−2, −1).
        static const int DX[7] = {0, 0, 2, 2, 0, -2, -2}, DY[7] = {0, -2, -1, 1, 2, 1, -1};
        static const int Columns[7] = {0, 4, 6, 5, 1, 3, 2}, Rows[7] = {0, 4, 3, 2, 1, 6, 5};
        A.OldX = A.X;
        A.OldY = A.Y;
        // The turn 1..6 is added modulo 6, with 0 read as 6. For example, 5 + 3 gives 2, and a
        // turn of 6 keeps the heading.
        A.Direction = (A.Direction + Turn(A)) % 6;
        if (A.Direction == 0)
            A.Direction = 6;
        A.X += DX[A.Direction];
        A.Y += DY[A.Direction];
        // X below 3 becomes 4 and above 797 becomes 797. In a corner both checks fire and both
        // mirrors apply.
        if (A.X < 3 || A.X > 797) {
            A.X = A.X < 3 ? 4 : 797;
            A.Direction = Columns[A.Direction];
        }
        if (A.Y < 3 || A.Y > 597) {
            A.Y = A.Y < 3 ? 4 : 597;
            A.Direction = Rows[A.Direction];
        }
    }
    void Divide(std::size_t I) {
        // At 300 living there is no division and no draw, so age and energy stay above the
        // threshold.
        if (Living.size() == 300)
            return;
        TAnimal& P = Living[I];
        // The draws come in this order: parent direction, parent gene index, parent change of −1,
        // 0 or +1, then the same three for the child.
        P.Direction = int(R.Int(6)) + 1;
        P.Age = 1;
        // Halving rounds halves to even, so 801 gives 400 and 803 gives 402.
        P.Energy = int(std::nearbyint(P.Energy / 2.0));
        P.Generation += 1;
        const int K = int(R.Int(6));
        P.Genes[K] += int(R.Int(3)) - 1;
        // The child copies the parent after the parent's mutation.
        TAnimal C = P;
        C.Direction = int(R.Int(6)) + 1;
        const int L = int(R.Int(6));
        C.Genes[L] += int(R.Int(3)) - 1;
        // The child is appended, and the loop rereads the size, so the child is stepped later in
        // the same tick.
        Living.push_back(C);
    }
};

// The digests of TableDigest and PictureDigest (Digest.h), taken over the model's own records.
inline std::uint64_t TableDigest(const TModel& Model) {
    TDigest D;
    for (const TModel::TAnimal& A : Model.Living) {
        // The fields are fed in a fixed order, since the digest is sequential: the coordinates,
        // direction as one byte, age, generation, energy, then the genes.
        for (int V : {A.X, A.Y, A.OldX, A.OldY})
            D.Int32(std::int32_t(V));
        D.Byte(std::uint8_t(A.Direction));
        for (int V : {A.Age, A.Generation, A.Energy})
            D.Int32(std::int32_t(V));
        for (std::int64_t G : A.Genes)
            D.Int32(std::int32_t(G));
    }
    return D.Value;
}

inline std::uint64_t PictureDigest(const TModel& Model) {
    TDigest D;
    // Three bytes go in per pixel, low byte first; the top byte is left out.
    for (std::uint32_t C : Model.Pixels) {
        D.Byte(std::uint8_t(C));
        D.Byte(std::uint8_t(C >> 8));
        D.Byte(std::uint8_t(C >> 16));
    }
    return D.Value;
}

} // namespace wimmelfeld::test
