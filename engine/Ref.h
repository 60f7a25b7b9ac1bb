#pragma once
// Ref<T>: a handle to an object or a component that knows when its object is gone.
// Anything held across frames (a customer's slide, a tween's target) is a Ref, never a raw pointer:
// a Ref to a destroyed object tests as none.
#include <memory>
#include <type_traits>

namespace eng {

class Object;
class Component;

namespace detail {
std::weak_ptr<Object> lifeOf(const Object* o);
std::weak_ptr<Object> lifeOf(const Component* c);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = detail::lifeOf(p);
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    // The target, or nullptr once its object was destroyed.
    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<Object> life_;
};

}  // namespace eng
