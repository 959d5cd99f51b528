// A 1024 x 768 picture converted by ConvertYUV420ToRGB32 against a plain
// per-pixel loop of the same fixed-point formula (goal: at most half its time
// per pixel).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "video/ConvertYUV420ToRGB32.h"

namespace {

// Both sizes must be even, since each chroma plane has half the width and half the height, and the
// width a multiple of 16, since the converter is given it in units of 16 pixels.
constexpr int kBenchWidth = 1024;
constexpr int kBenchHeight = 768;

struct BenchPicture {
    // The order of declaration counts: v takes its size from u, which must be constructed before
    // it.
    std::vector<uint8_t> y, u, v, out;
    BenchPicture()
        : y(kBenchWidth * kBenchHeight), u(kBenchWidth / 2 * kBenchHeight / 2), v(u.size()),
          out(kBenchWidth * kBenchHeight * 4) {
        // A fixed seed gives both benchmarks the same picture. The samples run from 16 to 16 + 219
        // = 235.
        std::mt19937 random(7);
        for (auto* plane : {&y, &u, &v}) {
            for (uint8_t& b : *plane) {
                b = static_cast<uint8_t>(16 + random() % 220);
            }
        }
    }
};

// Adds in 16 bits, drops the 6 fraction bits and clamps to a byte. Luma 235 gives (235 - 16) * 74
// = 16206; with a chroma term of 129 * 107 = 13803 the sum is 30009, which shifts to 468 and is
// clamped to 255.
inline uint8_t BenchChannel(int16_t luma, int16_t chroma) {
    const int16_t sum = static_cast<int16_t>(static_cast<uint16_t>(luma) + static_cast<uint16_t>(chroma));
    const int value = sum >> 6;
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

void BM_PlainPerPixelLoop(benchmark::State& state) {
    BenchPicture picture;
    for (auto _ : state) {
        for (int row = 0; row < kBenchHeight; ++row) {
            for (int x = 0; x < kBenchWidth; ++x) {
                // Each chroma sample serves a 2 x 2 block of pixels: row 5, x 7 reads index 2 *
                // 512 + 3 = 1027.
                const int k = (row / 2) * (kBenchWidth / 2) + x / 2;
                const int u = picture.u[k] - 128;
                const int v = picture.v[k] - 128;
                const int16_t y = static_cast<int16_t>((picture.y[row * kBenchWidth + x] - 16) * 74);
                uint8_t* p = &picture.out[(row * kBenchWidth + x) * 4];
                p[0] = BenchChannel(y, static_cast<int16_t>(129 * u));
                p[1] = BenchChannel(y, static_cast<int16_t>(-25 * u - 52 * v));
                p[2] = BenchChannel(y, static_cast<int16_t>(102 * v));
                p[3] = p[1];
            }
        }
        benchmark::DoNotOptimize(picture.out.data());
        benchmark::ClobberMemory();
    }
    // A rate that is inverted: elapsed time divided by iterations * 786432 pixels, which gives the
    // time for one pixel.
    state.counters["time_per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBenchWidth * kBenchHeight,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainPerPixelLoop)->Unit(benchmark::kMillisecond);

void BM_ConvertYUV420ToRGB32(benchmark::State& state) {
    BenchPicture picture;
    for (auto _ : state) {
        // The V plane is passed before the U plane. The width goes in as 1024 / 16 = 64 blocks,
        // whereas the strides are in bytes: 4096 for the output, 1024 for luma and 512 for chroma.
        ConvertYUV420ToRGB32(picture.out.data(), kBenchWidth * 4, picture.y.data(), kBenchWidth, picture.v.data(),
                             picture.u.data(), kBenchWidth / 2, kBenchWidth / 16, kBenchHeight);
        benchmark::DoNotOptimize(picture.out.data());
        benchmark::ClobberMemory();
    }
    state.counters["time_per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBenchWidth * kBenchHeight,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConvertYUV420ToRGB32)->Unit(benchmark::kMillisecond);

} // namespace
