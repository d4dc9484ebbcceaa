#pragma once

#include "ui/LookAndFeel.h"

namespace vt
{
    /** Makes a look and feel owned by the kit JUCE's default for as long as at least one of
        these objects exists, and puts the previous default back when the last one goes.

        JUCE 7.0.5 resolves every typeface through the default look and feel, whatever look a
        component has, so the kit's faces only reach popup menus (and their emboldened section
        headers), alert windows, their text editors and buttons, and tooltips while the kit's
        look is the default. An editor holds one of these as a member for its whole life; two
        editors open at once share the one kit look, which is never one an editor owns, so
        closing either leaves no dangling default. JUCE's typeface cache is cleared after each
        swap, so no face looked up under the other default survives it.

        Only on the thread that runs the editors (the host's user-interface thread).
    */
    class ScopedDefaultLookAndFeel
    {
    public:
        ScopedDefaultLookAndFeel();
        ~ScopedDefaultLookAndFeel();

        /** The kit's shared look while any holder exists (the default unless someone installed
            another since), else null. */
        static LookAndFeel* getInstalledLook() noexcept;

        /** How many holders exist. */
        static int getNumHolders() noexcept;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopedDefaultLookAndFeel)
    };
}
