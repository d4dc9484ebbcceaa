#include "ui/KnobPictureCache.h"

#include <cmath>
#include <cstring>

namespace vt
{
    namespace
    {
        // The cached images of one editor at scale 2 fill a few MiB; the bounds leave room for a
        // second editor or a resize in progress without letting a long session grow without end.
        constexpr int maxLayerEntries = 256;
        constexpr std::size_t maxLayerBytes = 32u << 20;
        constexpr int maxPictureEntries = 64;
        constexpr std::size_t maxPictureBytes = 16u << 20;

        constexpr int maxFrameSize = 2048;

        // JUCE 7.0.5 has no public read of a context's transform, which a picture must know to
        // land on whole device pixels. The software renderer keeps it in its state stack, a
        // protected member that a pointer to member formed through a derived class may reach.
        struct SoftwareRendererAccess : juce::LowLevelGraphicsSoftwareRenderer
        {
            static juce::AffineTransform getTransform (juce::LowLevelGraphicsSoftwareRenderer& renderer)
            {
                auto stackMember = &SoftwareRendererAccess::stack;
                return (renderer.*stackMember)->transform.getTransform();
            }
        };

        std::size_t getImageBytes (const juce::Image& image)
        {
            return (std::size_t) image.getWidth() * (std::size_t) image.getHeight() * 4u;
        }
    } // namespace

    namespace
    {
        // The context's transform when it is one a picture can be laid on whole pixels with.
        std::optional<juce::AffineTransform> getAlignedTransform (juce::Graphics& g)
        {
            auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());

            if (renderer == nullptr)
                return std::nullopt;

            const auto t = SoftwareRendererAccess::getTransform (*renderer);
            const auto scale = t.mat00;

            if (!(scale > 0.0f) || t.mat01 != 0.0f || t.mat10 != 0.0f || std::abs (t.mat11 - scale) > 1.0e-5f * scale)
                return std::nullopt;

            return t;
        }

        std::optional<KnobDeviceFrame> makeFrame (const juce::AffineTransform& t, juce::Point<float> anchor, int marginLeft,
                                                  int marginTop, int width, int height)
        {
            const auto device = anchor.transformedBy (t);

            if (!(width <= maxFrameSize && height <= maxFrameSize) || !std::isfinite (device.x) || !std::isfinite (device.y))
                return std::nullopt;

            // JUCE rounds some device positions half to even (glyph baselines among them), so an
            // image must lie an even number of pixels from the device's origin to round alike.
            auto left = (int) std::floor (device.x) - marginLeft;
            auto top = (int) std::floor (device.y) - marginTop;

            if ((left & 1) != 0)
            {
                --left;
                ++width;
            }

            if ((top & 1) != 0)
            {
                --top;
                ++height;
            }

            KnobDeviceFrame frame;
            frame.transform = t;
            frame.pixelScale = t.mat00;
            frame.origin = { left, top };
            frame.width = width;
            frame.height = height;
            frame.fraction = { device.x - (float) left, device.y - (float) top };
            return frame;
        }
    } // namespace

    std::optional<KnobDeviceFrame> findKnobDeviceFrame (juce::Graphics& g, juce::Point<float> centre, float extent)
    {
        const auto t = getAlignedTransform (g);

        if (!t.has_value() || !(extent >= 0.0f && extent * t->mat00 < (float) maxFrameSize))
            return std::nullopt;

        // Whole pixels on either side of the centre's pixel, so that the image's place follows
        // from the centre's pixel alone.
        const auto half = (int) std::ceil (extent * t->mat00) + 1;
        return makeFrame (*t, centre, half, half, 2 * half + 1, 2 * half + 1);
    }

    std::optional<KnobDeviceFrame> findKnobDeviceFrame (juce::Graphics& g, juce::Rectangle<float> area)
    {
        const auto t = getAlignedTransform (g);

        if (!t.has_value() || !(area.getWidth() >= 0.0f && area.getHeight() >= 0.0f) || !(juce::jmax (area.getWidth(), area.getHeight()) * t->mat00 < (float) maxFrameSize))
            return std::nullopt;

        const auto width = (int) std::ceil (area.getWidth() * t->mat00) + 3;
        const auto height = (int) std::ceil (area.getHeight() * t->mat00) + 3;
        return makeFrame (*t, area.getTopLeft(), 1, 1, width, height);
    }

    juce::Image createKnobLayerImage (const KnobDeviceFrame& frame)
    {
        return { juce::Image::ARGB, frame.width, frame.height, true, juce::SoftwareImageType() };
    }

    void prepareKnobLayerGraphics (juce::Graphics& layer, const KnobDeviceFrame& frame)
    {
        // The frame's transform moved by whole pixels: every edge falls inside its pixel
        // exactly where it would fall on the device.
        layer.addTransform (frame.transform.translated ((float) -frame.origin.x, (float) -frame.origin.y));
    }

    void drawKnobLayerImage (juce::Graphics& g, const KnobDeviceFrame& frame, const juce::Image& image)
    {
        const juce::Graphics::ScopedSaveState saved (g);

        // With low quality the renderer rounds a translation that is whole up to float error to
        // whole pixels and copies, where any other quality would resample.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.setOpacity (1.0f);
        g.drawImageTransformed (image, juce::AffineTransform::translation ((float) frame.origin.x, (float) frame.origin.y)
                                           .followedBy (frame.transform.inverted()));
    }

    KnobPictureKey& KnobPictureKey::add (std::uint32_t word) noexcept
    {
        jassert (count < capacity);

        if (count < capacity)
            words[(size_t) count++] = word;

        return *this;
    }

    KnobPictureKey& KnobPictureKey::add (float value) noexcept
    {
        // -0 and +0 draw alike and must find the same picture.
        const auto v = value == 0.0f ? 0.0f : value;
        std::uint32_t word = 0;
        std::memcpy (&word, &v, sizeof (word));
        return add (word);
    }

    bool KnobPictureKey::operator== (const KnobPictureKey& other) const noexcept
    {
        return count == other.count && std::memcmp (words.data(), other.words.data(), sizeof (std::uint32_t) * (size_t) count) == 0;
    }

    std::size_t KnobPictureKey::hash() const noexcept
    {
        std::uint64_t h = 1469598103934665603ull;

        for (int i = 0; i < count; ++i)
            h = (h ^ words[(size_t) i]) * 1099511628211ull;

        return (std::size_t) h;
    }

    KnobPictureCache::KnobPictureCache (int entryLimit, std::size_t byteLimit) :
        maxEntries (entryLimit), maxBytes (byteLimit)
    {
    }

    juce::Image KnobPictureCache::find (const KnobPictureKey& key)
    {
        const auto found = entries.find (key);

        if (found == entries.end())
            return {};

        found->second.lastUse = ++clock;
        return found->second.image;
    }

    void KnobPictureCache::store (const KnobPictureKey& key, const juce::Image& image)
    {
        if (const auto found = entries.find (key); found != entries.end())
        {
            bytes -= getImageBytes (found->second.image);
            entries.erase (found);
        }

        const auto size = getImageBytes (image);

        while (!entries.empty() && ((int) entries.size() >= maxEntries || bytes + size > maxBytes))
            evictOldest();

        entries.emplace (key, Entry{ image, ++clock });
        bytes += size;
    }

    void KnobPictureCache::clear()
    {
        entries.clear();
        bytes = 0;
    }

    void KnobPictureCache::evictOldest()
    {
        auto oldest = entries.begin();

        for (auto i = entries.begin(); i != entries.end(); ++i)
            if (i->second.lastUse < oldest->second.lastUse)
                oldest = i;

        bytes -= getImageBytes (oldest->second.image);
        entries.erase (oldest);
    }

    KnobPictureCache& getKnobLayerCache()
    {
        static KnobPictureCache cache (maxLayerEntries, maxLayerBytes);
        return cache;
    }

    KnobPictureCache& getKnobPictureCache()
    {
        static KnobPictureCache cache (maxPictureEntries, maxPictureBytes);
        return cache;
    }
} // namespace vt
