#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace engine {

// The world's platform services by interface type (settings store, audio,
// host bridge, ...). Back ends install theirs; headless defaults come first.
class Services {
public:
    template <class T>
    T* Get() const {
        for (const auto& entry : entries)
            if (entry.key == Key<T>()) return static_cast<T*>(entry.service);
        return nullptr;
    }

    // Points the interface at a service owned elsewhere (null removes it).
    template <class T>
    void Set(T* service) {
        for (auto& entry : entries)
            if (entry.key == Key<T>()) {
                entry.service = service;
                return;
            }
        entries.push_back({Key<T>(), service});
    }

    // Takes ownership and points the interface T at it.
    template <class T, class Impl>
    Impl& Own(std::unique_ptr<Impl> service) {
        Impl& result = *service;
        Set<T>(&result);
        owned.push_back(std::shared_ptr<void>(std::move(service)));
        return result;
    }

    // The installed T, or a newly owned Default installed as T.
    template <class T, class Default>
    T& GetOrOwn() {
        if (T* installed = Get<T>()) return *installed;
        return Own<T>(std::make_unique<Default>());
    }

private:
    template <class T>
    static const void* Key() {
        static const char key = 0;
        return &key;
    }
    struct Entry {
        const void* key;
        void* service;
    };
    std::vector<Entry> entries;
    std::vector<std::shared_ptr<void>> owned;
};

} // namespace engine
