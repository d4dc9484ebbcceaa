#include "ui/ScopedDefaultLookAndFeel.h"

#include "ui/Theme.h"

#include <memory>

namespace vt
{
    namespace
    {
        struct SharedDefault
        {
            int holders = 0;
            std::unique_ptr<LookAndFeel> look;
            juce::WeakReference<juce::LookAndFeel> previous;
        };

        SharedDefault& getSharedDefault()
        {
            static SharedDefault shared;
            return shared;
        }

        void swapDefault (juce::LookAndFeel* newDefault)
        {
            juce::LookAndFeel::setDefaultLookAndFeel (newDefault);
            juce::Typeface::clearTypefaceCache();
        }
    }

    // Editors make and destroy these on the host's user-interface thread. No message-thread
    // assertion here: JUCE 7.0.5's Linux VST3 wrapper builds the editor before it makes that
    // thread JUCE's message thread, so such an assertion would fire on every editor a host opens.
    ScopedDefaultLookAndFeel::ScopedDefaultLookAndFeel()
    {
        auto& shared = getSharedDefault();

        if (shared.holders++ > 0)
            return;

        // The previous default is only remembered weakly: should its owner destroy it while
        // the kit's look is installed, JUCE's own fallback look becomes the default again.
        shared.previous = &juce::LookAndFeel::getDefaultLookAndFeel();
        shared.look = std::make_unique<LookAndFeel> (theme::accent);
        swapDefault (shared.look.get());
    }

    ScopedDefaultLookAndFeel::~ScopedDefaultLookAndFeel()
    {
        auto& shared = getSharedDefault();

        if (--shared.holders > 0)
            return;

        // A default that someone else installed in the meantime is theirs to keep.
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == shared.look.get())
            swapDefault (shared.previous.get());

        shared.look.reset();
        shared.previous = nullptr;
    }

    LookAndFeel* ScopedDefaultLookAndFeel::getInstalledLook() noexcept
    {
        return getSharedDefault().look.get();
    }

    int ScopedDefaultLookAndFeel::getNumHolders() noexcept
    {
        return getSharedDefault().holders;
    }
}
