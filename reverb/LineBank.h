#pragma once

#include "reverb/Simd.h"

#include <array>
#include <vector>

namespace canyon_bloom
{
    // The network's eight delay lines. They share one power-of-two length and are written in
    // step, so they share a write position too; storing them interleaved, one frame per sample
    // with a slot per line, turns the eight writes into two vector stores and lets the eight read
    // positions be computed as two vectors.
    class LineBank
    {
    public:
        static constexpr int numLines = 8;
        using Frame = std::array<float, numLines>;

        // Sizes every line to the smallest power of two not below minimumSize; silent, rewound.
        void prepare (int minimumSize);
        void clear() noexcept;

        int getSize() const noexcept { return mask + 1; }
        int getWritePosition() const noexcept { return writePosition; }

        // The sample of a line written `delay` writes ago (1 = the most recent one).
        float readDelayed (int line, int delay) const noexcept
        {
            return data[static_cast<size_t> (((writePosition - delay) & mask) * numLines + line)];
        }

        // Each line read at its own fractional delay, d samples behind the slot before the write
        // position: p = (w − 1) − d, linear interpolation between floor(p) and the slot after it.
        CANYON_BLOOM_ALWAYS_INLINE void read (const Frame& delays, Frame& out) const noexcept
        {
            const __m128 newest = _mm_set1_ps (static_cast<float> (writePosition - 1));
            const __m128i wrap = _mm_set1_epi32 (mask);
            const float* const base = data.data();

            for (int half = 0; half < numLines; half += 4)
            {
                const __m128 p = _mm_sub_ps (newest, _mm_loadu_ps (&delays[static_cast<size_t> (half)]));
                const __m128i index = simd::floorToInt (p);
                const __m128 fraction = _mm_sub_ps (p, _mm_cvtepi32_ps (index));

                // Where each line's earlier sample sits: its frame times eight, plus the line.
                const __m128i lane = _mm_setr_epi32 (half, half + 1, half + 2, half + 3);
                alignas (16) int offsets[4];
                _mm_store_si128 (reinterpret_cast<__m128i*> (offsets),
                                 _mm_add_epi32 (_mm_slli_epi32 (_mm_and_si128 (index, wrap), 3), lane));

                // The frame after the last one mirrors frame 0, so the later sample needs no wrap.
                const __m128 a = _mm_setr_ps (base[offsets[0]], base[offsets[1]], base[offsets[2]], base[offsets[3]]);
                const __m128 b = _mm_setr_ps (base[offsets[0] + numLines], base[offsets[1] + numLines],
                                              base[offsets[2] + numLines], base[offsets[3] + numLines]);
                _mm_storeu_ps (&out[static_cast<size_t> (half)], _mm_add_ps (a, _mm_mul_ps (_mm_sub_ps (b, a), fraction)));
            }
        }

        CANYON_BLOOM_ALWAYS_INLINE void write (__m128 lines0to3, __m128 lines4to7) noexcept
        {
            float* frame = data.data() + writePosition * numLines;
            _mm_storeu_ps (frame, lines0to3);
            _mm_storeu_ps (frame + 4, lines4to7);

            if (writePosition == 0)
            {
                float* mirror = data.data() + getSize() * numLines;
                _mm_storeu_ps (mirror, lines0to3);
                _mm_storeu_ps (mirror + 4, lines4to7);
            }

            writePosition = (writePosition + 1) & mask;
        }

    private:
        std::vector<float> data; // (size + 1) frames
        int mask = 0;
        int writePosition = 0;
    };
}
