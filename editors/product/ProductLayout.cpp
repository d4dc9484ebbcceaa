#include "editors/product/ProductLayout.h"

namespace canyon_bloom
{
    vt::layout::Description describeLayout()
    {
        using vt::layout::Item;
        using vt::layout::makeColumn;
        using vt::layout::makeSection;
        using vt::layout::Row;

        // Item styles: 1 is the 26-unit bar of the space-type box, 2 the 24-unit bar of a switch.
        // The manual-decay switch sits on the knob circles of its row, not on the row's centre.
        vt::layout::Node body;
        body.kind = 1;
        body.children = {
            makeSection ("space", "Space",
                         { Row{ 0, { Item{ "size" }, Item{ "width" } }, 0 },
                           Row{ 3, { Item{ "type", 2, 1 }, Item{ "freeze", 1, 2 } }, 0 } },
                         "tail"),
            makeColumn ({ makeSection ("decay-section", "Decay",
                                       { Row{ 1, { Item{ "decayman", 1, 2, {}, true }, Item{ "decay" }, Item{ "predelay" } }, 1 } }),
                          makeSection ("tone", "Tone",
                                       { Row{ 2, { Item{ "damping" }, Item{ "mod" }, Item{ "lowcut" }, Item{ "highcut" } }, 2 } }) }),
            makeColumn ({ makeSection ("reflections", "Reflections", { Row{ 1, { Item{ "early" }, Item{ "diffusion" } }, 1 } }),
                          makeSection ("output-section", "Output", { Row{ 2, { Item{ "mix" }, Item{ "output" } }, 2 } }) }),
        };

        vt::layout::Description description;
        description.name = "Canyon Bloom"; // the product key, shared with the help texts
        description.roots.push_back (std::move (body));
        description.wideLeftHeader = true;
        description.wideRightHeader = true;
        return description;
    }
} // namespace canyon_bloom
