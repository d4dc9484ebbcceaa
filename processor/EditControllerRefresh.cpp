#include "processor/EditControllerRefresh.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <algorithm>

namespace ambient
{
    void EditControllerRefresh::listenerAdded (juce::AudioProcessorListener* listener)
    {
        if (auto* controller = dynamic_cast<Steinberg::Vst::IEditController*> (listener))
        {
            const juce::ScopedLock hold (lock);
            controllers.push_back (controller);
        }
    }

    void EditControllerRefresh::listenerRemoved (juce::AudioProcessorListener* listener)
    {
        if (auto* controller = dynamic_cast<Steinberg::Vst::IEditController*> (listener))
        {
            const juce::ScopedLock hold (lock);
            controllers.erase (std::remove (controllers.begin(), controllers.end(), controller), controllers.end());
        }
    }

    bool EditControllerRefresh::hasControllers() const
    {
        const juce::ScopedLock hold (lock);
        return !controllers.empty();
    }

    void EditControllerRefresh::refresh()
    {
        for (size_t i = 0;; ++i)
        {
            Steinberg::Vst::IEditController* controller = nullptr;

            {
                const juce::ScopedLock hold (lock);

                if (i >= controllers.size())
                    return;

                controller = controllers[i];
                controller->addRef();
            }

            // The host's restartComponent runs in here, so the lock is not held: a host that
            // removes a controller while its restart waits for a lock of the host's own must not
            // wait for this one too.
            controller->setComponentState (nullptr);
            controller->release();
        }
    }
} // namespace ambient
