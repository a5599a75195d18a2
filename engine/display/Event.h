// Event: a named notice that a node dispatches and that bubbles to its ancestors.
#pragma once

#include <any>
#include <string>

namespace engine {

class Node;

enum class Bubbles { No, Yes };

struct Event {
    explicit Event(std::string name, std::any payload = {}, Bubbles bubbles = Bubbles::Yes)
        : name(std::move(name))
        , payload(std::move(payload))
        , bubbles(bubbles) {}

    std::string name;
    std::any payload;
    Bubbles bubbles = Bubbles::Yes;
    Node* target = nullptr;        // the node that dispatched it
    Node* currentTarget = nullptr; // the node whose listener runs now

    void stopPropagation() { _stopped = true; }
    [[nodiscard]] bool isStopped() const { return _stopped; }

    // The payload as T, or null when it holds something else.
    template <typename T>
    [[nodiscard]] const T* payloadAs() const {
        return std::any_cast<T>(&payload);
    }

private:
    bool _stopped = false;
};

} // namespace engine
