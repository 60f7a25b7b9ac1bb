#pragma once
// ShaderProgram: a linked vertex + fragment program. Attribute locations are bound by name
// before linking so that every mesh layout can use fixed slots.
#include <initializer_list>
#include <string>
#include <utility>

#include "app/desktop/GlContext.h"

namespace desk {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles both stages (sources written for `#version 300 es`) and links them with the
    // given attribute slots. False with the compiler's log in `error` (`name` names the program).
    bool build(const GlContext& ctx, const char* name, const char* vertex, const char* fragment,
               std::initializer_list<std::pair<unsigned, const char*>> attributes, std::string* error);
    void use() const;
    // Location of a uniform, -1 when the program has none of that name.
    int uniform(const char* name) const;
    unsigned id() const { return program_; }

private:
    const GlFunctions* gl_ = nullptr;
    unsigned program_ = 0;
};

}  // namespace desk
