/*
 * Captures an area of the Windows screen into a JUCE RGB image through GDI, and can make this
 * thread's windows repaint first. grab clips the area to the primary screen, copies it with BitBlt
 * into a top-down 32-bit DIB section selected into a memory DC, and converts each pixel into the
 * image; any failing step gives an empty image. paintWindowsOfThisThread redraws the calling
 * thread's top-level windows and their children at once, so a grab that follows sees them painted.
 * ScreenDc and the smart-pointer deleters release every GDI handle on each return path.
 */
#include "host/GdiScreen.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <type_traits>

namespace aurelle_host
{
    namespace
    {
        struct ScreenDc
        {
            ScreenDc() :
                dc (GetDC (nullptr)) {}
            ~ScreenDc()
            {
                if (dc != nullptr)
                    ReleaseDC (nullptr, dc);
            }

            ScreenDc (const ScreenDc&) = delete;
            ScreenDc& operator= (const ScreenDc&) = delete;

            HDC dc;
        };

        struct DeleteDc
        {
            void operator() (HDC dc) const { DeleteDC (dc); }
        };

        struct DeleteBitmap
        {
            void operator() (HBITMAP bitmap) const { DeleteObject (bitmap); }
        };

        BOOL CALLBACK paintNow (HWND window, LPARAM)
        {
            RedrawWindow (window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            return TRUE;
        }
    } // namespace

    juce::Rectangle<int> GdiScreen::getScreenBounds() const
    {
        // SM_CXSCREEN and SM_CYSCREEN give the primary monitor's size, so the bounds always start
        // at 0, 0.
        return { 0, 0, GetSystemMetrics (SM_CXSCREEN), GetSystemMetrics (SM_CYSCREEN) };
    }

    juce::Image GdiScreen::grab (juce::Rectangle<int> area) const
    {
        // On a 1920 x 1080 screen, the area (-10, 0, 100, 50) becomes (0, 0, 90, 50).
        const auto clipped = area.getIntersection (getScreenBounds());
        const ScreenDc screen;

        if (clipped.isEmpty() || screen.dc == nullptr)
            return {};

        const std::unique_ptr<std::remove_pointer_t<HDC>, DeleteDc> memory (CreateCompatibleDC (screen.dc));

        // A top-down 32-bit DIB: its rows are the screen's rows, each pixel blue, green, red, unused.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof (info.bmiHeader);
        info.bmiHeader.biWidth = clipped.getWidth();
        // A negative height makes the DIB top-down, so row 0 in memory is the top screen row.
        info.bmiHeader.biHeight = -clipped.getHeight();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const std::unique_ptr<std::remove_pointer_t<HBITMAP>, DeleteBitmap> bitmap (
            CreateDIBSection (screen.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));

        if (memory == nullptr || bitmap == nullptr || bits == nullptr)
            return {};

        // The bitmap must be selected into the memory DC for BitBlt to draw into it; the previous
        // object is put back before the deleters run.
        const auto previous = SelectObject (memory.get(), bitmap.get());
        // CAPTUREBLT makes the copy include layered windows.
        const auto copied = BitBlt (memory.get(), 0, 0, clipped.getWidth(), clipped.getHeight(), screen.dc, clipped.getX(),
                                    clipped.getY(), SRCCOPY | CAPTUREBLT);
        // GdiFlush finishes batched GDI work before the bits are read directly.
        GdiFlush();
        SelectObject (memory.get(), previous);

        if (!copied)
            return {};

        juce::Image result (juce::Image::RGB, clipped.getWidth(), clipped.getHeight(), false, juce::SoftwareImageType());
        {
            juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);
            const auto* source = static_cast<const juce::uint8*> (bits);

            for (int y = 0; y < clipped.getHeight(); ++y)
                for (int x = 0; x < clipped.getWidth(); ++x)
                {
                    // Rows are packed at 4 bytes per pixel with no padding; in a 100-wide area,
                    // pixel (2, 1) starts at byte 4 * (100 + 2) = 408.
                    const auto* pixel = source + 4 * ((size_t) y * (size_t) clipped.getWidth() + (size_t) x);
                    // The bytes come blue, green, red, so they are reversed into Colour's red,
                    // green, blue; the fourth byte is ignored.
                    pixels.setPixelColour (x, y, juce::Colour (pixel[2], pixel[1], pixel[0]));
                }
        }

        return result;
    }

    void GdiScreen::paintWindowsOfThisThread() const
    {
        EnumThreadWindows (GetCurrentThreadId(), paintNow, 0);
        GdiFlush();
    }
} // namespace aurelle_host
