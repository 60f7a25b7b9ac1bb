#pragma once
// The component types a scene file may name. Each subsystem registers its own types
// (engine modules in their register...Components functions, the game in its subsystems).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"

namespace eng {

class ComponentRegistry {
public:
    // Makes `T` loadable under `name`. T must be default-constructible.
    template <class T>
    void add(const std::string& name) {
        factories_[name] = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        names_[std::type_index(typeid(T))] = name;
    }
    bool has(const std::string& name) const { return factories_.count(name) != 0; }
    // A fresh component of that type, or nullptr for an unknown name.
    std::unique_ptr<Component> create(const std::string& name) const {
        auto it = factories_.find(name);
        return it == factories_.end() ? nullptr : it->second();
    }
    // The registered name of `c`'s dynamic type, or "" when it was never registered.
    const std::string& nameOf(const Component& c) const {
        static const std::string none;
        auto it = names_.find(std::type_index(typeid(c)));
        return it == names_.end() ? none : it->second;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [k, v] : factories_) out.push_back(k);
        return out;
    }

private:
    std::map<std::string, std::function<std::unique_ptr<Component>()>> factories_;
    std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace eng
