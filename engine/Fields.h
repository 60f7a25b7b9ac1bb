#pragma once
// Field reflection. Every component lists its scene-tunable and saved fields once, in
// `fields(FieldVisitor&)`; the scene loader, template copies (reference remapping) and the
// state dump all walk that one list.
//
//   void Purchase::fields(eng::FieldVisitor& v) {
//       v.field("price", price);
//       v.field("action", action);   // Ref<Component> or Ref<Object>, written as a scene path
//   }
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {

class Object;
class Component;
class FieldVisitor;

// A reference field seen without its static type.
struct RefSlot {
    virtual ~RefSlot() = default;
    virtual bool refersToObject() const = 0;        // Ref<Object> rather than a component
    virtual Object* targetObject() const = 0;        // the object referred to (a component's own object)
    virtual Component* targetComponent() const = 0;  // nullptr for object refs
    // Point at `o` (object refs) or at the first fitting component of `o`; false when none fits.
    virtual bool assignObject(Object* o) = 0;
    // Point at `c`; false when `c` has the wrong type.
    virtual bool assignComponent(Component* c) = 0;
    virtual void clear() = 0;
    virtual const char* expectedType() const = 0;   // mangled name of a pointer to the target type, for messages
};

struct RefListSlot {
    virtual ~RefListSlot() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    virtual RefSlot& at(std::size_t i) = 0;  // valid until the next call
};

// A nested plain record (or list of them) with its own `fields(FieldVisitor&)`.
struct RecordListSlot {
    virtual ~RecordListSlot() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    virtual void visitElement(std::size_t i, FieldVisitor& v) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void visit(const char* name, bool& v) = 0;
    virtual void visit(const char* name, int& v) = 0;
    virtual void visit(const char* name, float& v) = 0;
    virtual void visit(const char* name, std::string& v) = 0;
    virtual void visit(const char* name, Vec2& v) = 0;
    virtual void visit(const char* name, Vec3& v) = 0;
    virtual void visit(const char* name, Color& v) = 0;
    virtual void visit(const char* name, std::vector<int>& v) = 0;
    virtual void visit(const char* name, std::vector<float>& v) = 0;
    virtual void visit(const char* name, std::vector<std::string>& v) = 0;
    virtual void visit(const char* name, std::vector<Vec3>& v) = 0;
    virtual void visitRef(const char* name, RefSlot& slot) = 0;
    virtual void visitRefList(const char* name, RefListSlot& slot) = 0;
    virtual void visitRecord(const char* name, RecordListSlot& single) = 0;  // size() is always 1
    virtual void visitRecordList(const char* name, RecordListSlot& list) = 0;

    // The one call components write; picks the right overload.
    template <class T>
    void field(const char* name, T& value);
};

namespace detail {

// Implemented in Object.cpp, so that reference fields need no complete Object where they are listed.
Object* objectOf(Component* c);
Component* firstComponentWhere(Object* o, bool (*fits)(Component*));

template <class T>
struct TypedRefSlot final : RefSlot {
    Ref<T>* ref;
    explicit TypedRefSlot(Ref<T>* r) : ref(r) {}
    bool refersToObject() const override { return std::is_same_v<T, Object>; }
    Object* targetObject() const override {
        if constexpr (std::is_same_v<T, Object>)
            return ref->get();
        else
            return ref->get() ? objectOf(static_cast<Component*>(ref->get())) : nullptr;
    }
    Component* targetComponent() const override {
        if constexpr (std::is_same_v<T, Object>)
            return nullptr;
        else
            return static_cast<Component*>(ref->get());
    }
    bool assignObject(Object* o) override {
        if constexpr (std::is_same_v<T, Object>) {
            *ref = Ref<T>(o);
            return true;
        } else {
            Component* c = o ? firstComponentWhere(o, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; })
                             : nullptr;
            *ref = Ref<T>(c ? dynamic_cast<T*>(c) : nullptr);
            return c != nullptr;
        }
    }
    bool assignComponent(Component* c) override {
        if constexpr (std::is_same_v<T, Object>) {
            *ref = Ref<T>(c ? objectOf(c) : nullptr);
            return c != nullptr;
        } else {
            T* t = dynamic_cast<T*>(c);
            *ref = Ref<T>(t);
            return t != nullptr;
        }
    }
    void clear() override { ref->reset(); }
    // typeid of the pointer: the target may be an incomplete type where the field is listed.
    const char* expectedType() const override { return typeid(T*).name(); }
};

template <class T>
struct TypedRefListSlot final : RefListSlot {
    std::vector<Ref<T>>* list;
    TypedRefSlot<T> current{nullptr};
    explicit TypedRefListSlot(std::vector<Ref<T>>* l) : list(l) {}
    std::size_t size() const override { return list->size(); }
    void resize(std::size_t n) override { list->resize(n); }
    RefSlot& at(std::size_t i) override {
        current.ref = &(*list)[i];
        return current;
    }
};

template <class R>
struct TypedRecordListSlot final : RecordListSlot {
    std::vector<R>* list;
    explicit TypedRecordListSlot(std::vector<R>* l) : list(l) {}
    std::size_t size() const override { return list->size(); }
    void resize(std::size_t n) override { list->resize(n); }
    void visitElement(std::size_t i, FieldVisitor& v) override { (*list)[i].fields(v); }
};

template <class R>
struct SingleRecordSlot final : RecordListSlot {
    R* record;
    explicit SingleRecordSlot(R* r) : record(r) {}
    std::size_t size() const override { return 1; }
    void resize(std::size_t) override {}
    void visitElement(std::size_t, FieldVisitor& v) override { record->fields(v); }
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept Record = requires(T& t, FieldVisitor& v) { t.fields(v); };

}  // namespace detail

template <class T>
void FieldVisitor::field(const char* name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        int i = static_cast<int>(value);
        visit(name, i);
        value = static_cast<T>(i);
    } else if constexpr (detail::IsRef<T>::value) {
        detail::TypedRefSlot<typename detail::IsRef<T>::Target> slot(&value);
        visitRef(name, slot);
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename T::value_type;
        if constexpr (detail::IsRef<E>::value) {
            detail::TypedRefListSlot<typename detail::IsRef<E>::Target> slot(&value);
            visitRefList(name, slot);
        } else if constexpr (detail::Record<E>) {
            detail::TypedRecordListSlot<E> slot(&value);
            visitRecordList(name, slot);
        } else {
            visit(name, value);
        }
    } else if constexpr (detail::Record<T>) {
        detail::SingleRecordSlot<T> slot(&value);
        visitRecord(name, slot);
    } else {
        visit(name, value);
    }
}

}  // namespace eng
