/*
 * Caches one device-resolution drawing per owner under the caller's key plus the device frame, and
 * draws again only when that combined key changes; addTextToKey folds a string into such a key.
 */
#include "ui/KeptPicture.h"

namespace vt
{
    void KeptPicture::paint (juce::Graphics& g, juce::Rectangle<float> area, const KnobPictureKey& key,
                             const std::function<void (juce::Graphics&)>& painter)
    {
        const auto frame = findKnobDeviceFrame (g, area);

        // With no frame to follow, the kept picture is dropped, so a later frame starts from a
        // fresh drawing instead of an image made for other placement.
        if (!frame.has_value())
        {
            image = {};
            painter (g);
            return;
        }

        auto full = key;
        full.add (frame->pixelScale).add (frame->fraction.x).add (frame->fraction.y);
        full.add (area.getWidth()).add (area.getHeight()).add (frame->width).add (frame->height);

        if (!image.isValid() || !(full == keptKey))
        {
            image = createKnobLayerImage (*frame);
            {
                // The inner scope ends the image's context before the picture is composited below.
                juce::Graphics picture (image);
                prepareKnobLayerGraphics (picture, *frame);
                picture.reduceClipRegion (area.getSmallestIntegerContainer());
                painter (picture);
            }
            keptKey = full;
            ++renders;
        }

        drawKnobLayerImage (g, *frame, image);
    }

    void KeptPicture::reset()
    {
        image = {};
        keptKey = {};
    }

    void addTextToKey (KnobPictureKey& key, const juce::String& text)
    {
        const auto hash = (std::uint64_t) text.hashCode64();
        key.add (text.length()).add ((std::uint32_t) (hash & 0xffffffffu)).add ((std::uint32_t) (hash >> 32));
    }
} // namespace vt
