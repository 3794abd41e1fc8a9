#pragma once
// A list of handlers a control calls when something happens to it (clicked, value changed).
// Handlers run in the order added; one that throws is logged and the rest still run. Adding or
// removing handlers from inside a handler takes effect from the next Invoke.
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/log.h"

namespace rs {

template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    void AddListener(Handler h) {
        if (h) handlers_.push_back(std::move(h));
    }
    void RemoveAllListeners() { handlers_.clear(); }
    size_t listenerCount() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        std::vector<Handler> run = handlers_;  // a handler may change the list
        for (auto& h : run) {
            try {
                h(args...);
            } catch (const std::exception& e) {
                LogError(std::string("ui: an event handler failed: ") + e.what());
            } catch (...) {
                LogError("ui: an event handler failed");
            }
        }
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace rs
