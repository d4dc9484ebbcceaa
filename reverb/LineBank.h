#pragma once

#include "reverb/EngineConstants.h"
#include "reverb/Float4.h"

#include <array>
#include <vector>

namespace canyon_bloom
{
    /** The network's eight delay lines. They share one power-of-two length and are written in step,
        so they share a write position too; stored interleaved, one frame per sample with a slot per
        line, the eight writes are two vector stores and the eight read positions two vectors. */
    class LineBank
    {
    public:
        static constexpr int numLines = engine::numLines;
        using Frame = std::array<float, numLines>;

        /** Sizes every line to the smallest power of two not below minimumSize; silent, rewound. */
        void prepare (int minimumSize);
        void clear() noexcept;

        int getSize() const noexcept { return mask + 1; }
        int getWritePosition() const noexcept { return writePosition; }

        /** The sample of a line written `delay` writes ago (1 = the most recent one). */
        float readDelayed (int line, int delay) const noexcept
        {
            return data[static_cast<size_t> (((writePosition - delay) & mask) * numLines + line)];
        }

        /** Lines first..first + 3, each read d samples behind the slot before the write position:
            p = (w − 1) − d, linear interpolation between floor(p) and the slot after it. */
        CANYON_BLOOM_ALWAYS_INLINE Float4 read (int first, Float4 delays) const noexcept
        {
            const Float4 p = Float4::broadcast (static_cast<float> (writePosition - 1)) - delays;
            const Int4 index = p.floorToInt();
            const Float4 fraction = p - Float4::fromInt (index);

            // Where each line's earlier sample sits: its frame times eight, plus the line.
            alignas (16) int offsets[4];
            ((index & Int4::broadcast (mask)).shiftedLeft<3>() + Int4::of (first, first + 1, first + 2, first + 3)).store (offsets);

            // The frame after the last one mirrors frame 0, so the later sample needs no wrap.
            const float* const base = data.data();
            const Float4 earlier = Float4::of (base[offsets[0]], base[offsets[1]], base[offsets[2]], base[offsets[3]]);
            const Float4 later = Float4::of (base[offsets[0] + numLines], base[offsets[1] + numLines],
                                             base[offsets[2] + numLines], base[offsets[3] + numLines]);
            return earlier + (later - earlier) * fraction;
        }

        CANYON_BLOOM_ALWAYS_INLINE void write (Float4 lines0to3, Float4 lines4to7) noexcept
        {
            float* frame = data.data() + writePosition * numLines;
            lines0to3.store (frame);
            lines4to7.store (frame + 4);

            if (writePosition == 0)
            {
                float* mirror = data.data() + getSize() * numLines;
                lines0to3.store (mirror);
                lines4to7.store (mirror + 4);
            }

            writePosition = (writePosition + 1) & mask;
        }

    private:
        std::vector<float> data; // (size + 1) frames
        int mask = 0;
        int writePosition = 0;
    };
}
