/*
 * Counts bright or differing pixels in JUCE images and writes images to PNG files, answering
 * invalid or mismatched images with counts rather than errors.
 */
#include "host/ScreenPictures.h"

namespace aurelle_host
{
    namespace
    {
        // A pixel's brightness is its strongest channel, so pure red 255,0,0 counts as bright as
        // white.
        int brightest (juce::Colour c)
        {
            return juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
        }
    } // namespace

    int countPainted (const juce::Image& image, int threshold)
    {
        // Passes threshold + 1 because countBrighterThan counts at or above it: with the default 4
        // a pixel needs a channel of 5 or more. An invalid image gives 0.
        return image.isValid() ? countBrighterThan (image, image.getBounds(), threshold + 1) : 0;
    }

    int differingPixels (const juce::Image& first, const juce::Image& second)
    {
        // A mismatch or invalid image counts as the larger picture's whole area, e.g. 10 by 10
        // against 20 by 5 gives 100.
        if (!first.isValid() || !second.isValid() || first.getBounds() != second.getBounds())
            return juce::jmax (first.getWidth() * first.getHeight(), second.getWidth() * second.getHeight());

        const juce::Image::BitmapData a (first, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (second, juce::Image::BitmapData::readOnly);
        int count = 0;

        for (int y = 0; y < first.getHeight(); ++y)
            for (int x = 0; x < first.getWidth(); ++x)
                count += a.getPixelColour (x, y) != b.getPixelColour (x, y) ? 1 : 0;

        return count;
    }

    int countBrighterThan (const juce::Image& image, juce::Rectangle<int> area, int threshold)
    {
        // Clipping keeps the loops inside the image; an area wholly outside it gives 0.
        const auto clipped = area.getIntersection (image.getBounds());

        if (clipped.isEmpty())
            return 0;

        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        int count = 0;

        for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
            for (int x = clipped.getX(); x < clipped.getRight(); ++x)
                count += brightest (pixels.getPixelColour (x, y)) >= threshold ? 1 : 0;

        return count;
    }

    bool savePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        // JUCE's FileOutputStream writes after any existing content, so the old file is deleted
        // first to get a fresh picture.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        // False when the image is invalid, the file could not be opened or the encoder failed.
        return image.isValid() && stream.openedOk() && png.writeImageToStream (image, stream);
    }
} // namespace aurelle_host
