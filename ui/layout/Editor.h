#pragma once

#include "ui/layout/Result.h"

#include <functional>

namespace vt::layout
{

    /** An editor whose body is placed from a solved layout. */
    class Editor
    {
    public:
        virtual ~Editor() = default;

        virtual const Result& getLayout() const = 0;

        /** Runs an action on behalf of the editor; the plain editor simply calls it. An empty action
            throws std::bad_function_call. */
        virtual void performLayoutAction (const std::function<void()>& action) { action(); }
    };

} // namespace vt::layout
