#pragma once
// InlineFunction: a move-only callable holder like std::function, but with room for `Capacity`
// bytes of captures inside itself. Tween callbacks are made by the dozen every frame (a money note's
// hop, a customer's speed-up), and their captures (a Ref or two, a few tween handles) are larger than
// std::function's small buffer, so each one used to cost a heap allocation. A callable that does not
// fit, or whose move may throw, still works: it is kept on the heap.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class Signature, std::size_t Capacity = 96>
class InlineFunction;

namespace detail {
template <class T>
inline constexpr bool kMayBeEmpty = std::is_pointer_v<T> || std::is_member_pointer_v<T>;
template <class S>
inline constexpr bool kMayBeEmpty<std::function<S>> = true;
}  // namespace detail

template <class R, class... A, std::size_t Capacity>
class InlineFunction<R(A...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>>
        requires(!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, A...>)
    InlineFunction(F&& f) {
        if constexpr (detail::kMayBeEmpty<D>) {
            if (!f) return;  // an empty std::function or a null pointer holds nothing
        }
        if constexpr (fitsInside<D>()) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            ops_ = &kInside<D>;
        } else {
            *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
            ops_ = &kOnHeap<D>;
        }
    }

    InlineFunction(InlineFunction&& o) noexcept { take(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            reset();
            take(o);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    R operator()(A... args) const { return ops_->call(const_cast<unsigned char*>(buf_), std::forward<A>(args)...); }

private:
    struct Ops {
        R (*call)(void*, A&&...);
        void (*move)(void* to, void* from) noexcept;  // constructs at `to`, destroys `from`
        void (*destroy)(void*) noexcept;
    };

    template <class D>
    static constexpr bool fitsInside() {
        return sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    template <class D>
    static constexpr Ops kInside{
        [](void* p, A&&... a) -> R { return (*static_cast<D*>(p))(std::forward<A>(a)...); },
        [](void* to, void* from) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* p) noexcept { static_cast<D*>(p)->~D(); }};

    template <class D>
    static constexpr Ops kOnHeap{
        [](void* p, A&&... a) -> R { return (**static_cast<D**>(p))(std::forward<A>(a)...); },
        [](void* to, void* from) noexcept { *static_cast<D**>(to) = *static_cast<D**>(from); },
        [](void* p) noexcept { delete *static_cast<D**>(p); }};

    void take(InlineFunction& o) noexcept {
        if (!o.ops_) return;
        o.ops_->move(buf_, o.buf_);
        ops_ = std::exchange(o.ops_, nullptr);
    }
    void reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(buf_);
    }

    alignas(std::max_align_t) unsigned char buf_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace eng
