// Ref<T>: a reference to a game object, component or transform that reads as empty once the object
// it belongs to is destroyed. A deactivated object is still there and still referenced.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/ObjectId.h"

namespace engine {

template <class T>
ObjectId IdOf(const T* object);

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object), id(object ? IdOf(object) : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr(other.Get()), id(other.Id()) {}

    // The object, or nullptr once it is destroyed.
    T* Get() const { return ptr && ObjectTable::IsAlive(id) ? ptr : nullptr; }
    bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    ObjectId Id() const { return id; }
    void Reset() { *this = Ref(); }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return !IsValid(); }
    bool operator==(const T* other) const { return Get() == other; }

  private:
    T* ptr = nullptr;
    ObjectId id;
};

}  // namespace engine
