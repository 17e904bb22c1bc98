// A list of observers for the layers that watch a control beside the program's
// own handler (the DDE layer watches texts and link settings). The program's
// handlers are the plain std::function members of each control; a Signal is for
// everyone else, so neither replaces the other.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace platform::forms {

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    int connect(Slot slot)
    {
        slots_.emplace_back(++lastId_, std::move(slot));
        return lastId_;
    }

    void disconnect(int id)
    {
        std::erase_if(slots_, [id](const auto &entry) { return entry.first == id; });
    }

    // Observers may connect or disconnect while they run: the call works on a copy.
    void operator()(Args... args) const
    {
        const auto current = slots_;
        for (const auto &entry : current)
            entry.second(args...);
    }

private:
    std::vector<std::pair<int, Slot>> slots_;
    int lastId_ = 0;
};

} // namespace platform::forms
