#pragma once
// Fresh<T>: runtime state that a component copy does not inherit.
//
// Copying an object from a template copies its components' field values, never what happened to
// the template at run time (a playing clip, listeners added by code, an offset taken at start).
// Wrapping that state in Fresh<T> lets the component keep its implicit copy constructor: the copy
// of a Fresh<T> is a default-constructed T.
namespace eng {

template <class T>
class Fresh {
public:
    Fresh() = default;
    Fresh(const Fresh&) : value_() {}
    Fresh& operator=(const Fresh&) { return *this; }

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

}  // namespace eng
