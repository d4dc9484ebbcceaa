/*
 * Scales embedded pictures to a requested size and keeps the results for later repaints. get first
 * looks for an entry with the same name and size. On a miss it makes room by count, then fetches
 * the decoded original through getFullSize, which calls the loader at most once per name. It crops
 * and scales that original with scaleToCover, appends the result, and drops the oldest entries
 * while the byte total is over the limit. bytesHeld stays in step with entries because bytesOf is
 * added or subtracted at every push and pop.
 */
#include "editors/BackdropCache.h"

#include "resources/NamedResource.h"
#include "ui/JuceCompat.h"

namespace ambient
{
    // A limit below 1 is raised to 1, so the count check in get always has an entry to drop. An
    // empty loader falls back to loadEmbedded.
    BackdropCache::BackdropCache (int maxEntriesToKeep, std::int64_t maxBytesToKeep, Loader pictureLoader) :
        maxEntries (juce::jmax (1, maxEntriesToKeep)),
        maxBytes (maxBytesToKeep),
        loader (pictureLoader ? std::move (pictureLoader) : Loader (&BackdropCache::loadEmbedded))
    {
    }

    BackdropCache& BackdropCache::getShared()
    {
        // Built on the first call, with the default limits and loader.
        static BackdropCache cache;
        return cache;
    }

    juce::Image BackdropCache::loadEmbedded (const juce::String& name)
    {
        int size = 0;
        const auto* data = vt::resources::getNamedResource (name.toRawUTF8(), size);

        // A resource of four bytes or fewer is treated the same as an absent one.
        if (data == nullptr || size <= 4)
            return {};

        return juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));
    }

    std::int64_t BackdropCache::bytesOf (const juce::Image& image)
    {
        if (!image.isValid())
            return 0;

        // Any format other than ARGB and RGB is counted at one byte per pixel, so a 100 × 50 ARGB
        // picture counts as 20000 bytes.
        const auto bytesPerPixel = image.getFormat() == juce::Image::ARGB  ? 4
                                   : image.getFormat() == juce::Image::RGB ? 3
                                                                           : 1;
        return static_cast<std::int64_t> (image.getWidth()) * image.getHeight() * bytesPerPixel;
    }

    juce::Image BackdropCache::scaleToCover (const juce::Image& full, int width, int height)
    {
        if (!full.isValid() || width <= 0 || height <= 0)
            return {};

        const auto fullWidth = full.getWidth();
        const auto fullHeight = full.getHeight();
        // The larger ratio makes the crop cover the whole target. A 2000 × 1000 picture for 400 ×
        // 400 gives k = max (0.4, 0.2) = 0.4 and a centred 1000 × 1000 crop. That crop is halved
        // once to 500 × 500 and then rescaled to 400 × 400.
        const auto k = juce::jmax ((float) height / (float) fullHeight, (float) width / (float) fullWidth);
        const auto cropWidth = juce::jlimit (1, fullWidth, vt::roundHalfToEven ((float) width / k));
        const auto cropHeight = juce::jlimit (1, fullHeight, vt::roundHalfToEven ((float) height / k));

        auto image = full.getClippedImage ({ (fullWidth - cropWidth) / 2, (fullHeight - cropHeight) / 2,
                                             cropWidth, cropHeight });

        // Halving first keeps the final resampling from skipping source pixels, which would alias.
        while (image.getWidth() >= 2 * width)
            image = image.rescaled (image.getWidth() / 2, juce::jmax (1, image.getHeight() / 2),
                                    juce::Graphics::highResamplingQuality);

        return image.rescaled (width, height, juce::Graphics::highResamplingQuality);
    }

    const juce::Image& BackdropCache::getFullSize (const juce::String& name)
    {
        if (const auto found = fullSize.find (name); found != fullSize.end())
            return found->second;

        ++numDecodes;
        // A failed decode is stored too, so a missing name reaches the loader only once.
        // numDecodes counts loader calls.
        return fullSize.emplace (name, loader (name)).first->second;
    }

    juce::Image BackdropCache::get (const juce::String& name, int width, int height)
    {
        for (const auto& entry : entries)
            if (entry.width == width && entry.height == height && entry.name == name)
                return entry.image;

        // The count limit is applied before the push, so at most maxEntries entries remain
        // afterwards.
        if (static_cast<int> (entries.size()) >= maxEntries)
        {
            bytesHeld -= bytesOf (entries.front().image);
            entries.pop_front();
        }

        const auto& full = getFullSize (name);
        auto scaled = scaleToCover (full, width, height);

        entries.push_back ({ name, width, height, scaled });
        bytesHeld += bytesOf (scaled);

        // The size check spares the last entry, so a single picture larger than maxBytes is still
        // returned and kept.
        while (bytesHeld > maxBytes && entries.size() > 1)
        {
            bytesHeld -= bytesOf (entries.front().image);
            entries.pop_front();
        }

        return scaled;
    }
}
