/*
 * Keeps a locked list of those processor listeners that are VST3 IEditControllers, updated as
 * listeners are added and removed, and on refresh calls setComponentState(nullptr) on each one.
 * The refresh takes the lock once per entry, reads that entry by index and calls it with the lock
 * released. The index is checked against the current size on every pass, so a controller removed
 * during a call shortens the list, and the loop ends as soon as the index reaches its end.
 */
#include "processor/EditControllerRefresh.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <algorithm>

namespace ambient
{
    void EditControllerRefresh::listenerAdded (juce::AudioProcessorListener* listener)
    {
        if (auto* controller = dynamic_cast<Steinberg::Vst::IEditController*> (listener))
        {
            const std::lock_guard hold (lock);
            controllers.push_back (controller);
        }
    }

    void EditControllerRefresh::listenerRemoved (juce::AudioProcessorListener* listener)
    {
        auto* controller = dynamic_cast<Steinberg::Vst::IEditController*> (listener);

        if (controller == nullptr)
            return;

        const std::lock_guard hold (lock);
        // Erase-remove takes out every copy of the pointer, so a controller added twice goes in
        // one call.
        controllers.erase (std::remove (controllers.begin(), controllers.end(), controller), controllers.end());
    }

    bool EditControllerRefresh::hasControllers() const
    {
        const std::lock_guard hold (lock);
        return !controllers.empty();
    }

    void EditControllerRefresh::refresh()
    {
        for (size_t i = 0;; ++i)
        {
            Steinberg::Vst::IEditController* controller = nullptr;

            {
                const std::lock_guard hold (lock);

                if (i >= controllers.size())
                    return;

                controller = controllers[i];
            }

            // The host's restartComponent runs in here, so the lock is not held: a host may
            // terminate this controller or another from inside it.
            controller->setComponentState (nullptr);
        }
    }
} // namespace ambient
