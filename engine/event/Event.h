#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

// A multicast list of callbacks. The owner raises; listeners join and leave,
// also from inside a callback: a listener that leaves during a raise is not
// called any more, one that joins is called from the next raise on.
template <class... Args>
class Event {
public:
    ListenerId Join(std::function<void(Args...)> callback, const void* owner = nullptr) {
        listeners.push_back(Listener{nextId, owner, {}, std::move(callback), true});
        return nextId++;
    }

    // Joins a member function; Leave(object, method) removes exactly that pair.
    template <class T>
    ListenerId Join(T* object, void (T::*method)(Args...)) {
        ListenerId id = Join([object, method](Args... args) { (object->*method)(args...); }, object);
        listeners.back().method = KeyOf(method);
        return id;
    }

    template <class T>
    void Leave(T* object, void (T::*method)(Args...)) {
        auto key = KeyOf(method);
        for (auto& l : listeners)
            if (l.alive && l.owner == object && l.method == key) {
                l.alive = false;
                break;
            }
        Tidy();
    }

    void Leave(ListenerId id) {
        for (auto& l : listeners)
            if (l.id == id) l.alive = false;
        Tidy();
    }

    // Removes every listener joined with this owner.
    void LeaveAll(const void* owner) {
        for (auto& l : listeners)
            if (l.owner == owner) l.alive = false;
        Tidy();
    }

    void Clear() {
        for (auto& l : listeners) l.alive = false;
        Tidy();
    }

    void Raise(Args... args) {
        ++raising;
        const size_t count = listeners.size(); // joins during the raise wait for the next one
        for (size_t i = 0; i < count; ++i)
            if (listeners[i].alive) listeners[i].callback(args...);
        --raising;
        Tidy();
    }
    void operator()(Args... args) { Raise(args...); }

    int Count() const {
        return static_cast<int>(std::count_if(listeners.begin(), listeners.end(),
                                              [](const Listener& l) { return l.alive; }));
    }
    bool Empty() const { return Count() == 0; }

    // The owners of the joined listeners in the order a raise calls them (null for an anonymous
    // callback): for checking an order that a scene's build sets.
    std::vector<const void*> Owners() const {
        std::vector<const void*> owners;
        for (const auto& l : listeners)
            if (l.alive) owners.push_back(l.owner);
        return owners;
    }

private:
    using MethodKey = std::array<unsigned char, 16>;
    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    struct Listener {
        ListenerId id;
        const void* owner;
        MethodKey method;
        std::function<void(Args...)> callback;
        bool alive;
    };

    // A deque keeps the callback being run in place while others join.
    void Tidy() {
        if (raising == 0)
            std::erase_if(listeners, [](const Listener& l) { return !l.alive; });
    }

    std::deque<Listener> listeners;
    ListenerId nextId = 1;
    int raising = 0;
};

} // namespace engine
