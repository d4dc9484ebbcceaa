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

        std::unique_lock hold (lock);
        controllers.erase (std::remove (controllers.begin(), controllers.end(), controller), controllers.end());

        // A host that terminates the controller from inside the refresh's own restart call
        // cannot wait for that call to end.
        if (refreshingThread != std::this_thread::get_id())
            refreshEnded.wait (hold, [this, controller]
                               { return refreshing != controller; });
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
                refreshing = controller;
                refreshingThread = std::this_thread::get_id();
            }

            // The host's restartComponent runs in here, so the lock is not held: a host may add
            // or remove other controllers from inside it.
            controller->setComponentState (nullptr);

            {
                const std::lock_guard hold (lock);
                refreshing = nullptr;
                refreshingThread = {};
            }
            refreshEnded.notify_all();
        }
    }
} // namespace ambient
