#include "app/desktop/ShaderProgram.h"

#include <vector>

namespace desk {

namespace {

GLuint compile(const GlFunctions& gl, GLenum stage, const std::string& src, std::string& log) {
    GLuint s = gl.CreateShader(stage);
    const char* text = src.c_str();
    gl.ShaderSource(s, 1, &text, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(static_cast<std::size_t>(len > 1 ? len : 1));
        gl.GetShaderInfoLog(s, len, nullptr, buf.data());
        log = buf.data();
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ && gl_) gl_->DeleteProgram(program_);
}

bool ShaderProgram::build(const GlContext& ctx, const char* name, const char* vertex, const char* fragment,
                          std::initializer_list<std::pair<unsigned, const char*>> attributes, std::string* error) {
    gl_ = &ctx.gl();
    const GlFunctions& gl = *gl_;
    std::string log;
    GLuint vs = compile(gl, GL_VERTEX_SHADER, ctx.shaderSource(vertex), log);
    if (!vs) {
        if (error) *error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = compile(gl, GL_FRAGMENT_SHADER, ctx.shaderSource(fragment), log);
    if (!fs) {
        gl.DeleteShader(vs);
        if (error) *error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    for (auto& [slot, attr] : attributes) gl.BindAttribLocation(p, slot, attr);
    gl.LinkProgram(p);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl.GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(static_cast<std::size_t>(len > 1 ? len : 1));
        gl.GetProgramInfoLog(p, len, nullptr, buf.data());
        if (error) *error = std::string(name) + " link: " + buf.data();
        gl.DeleteProgram(p);
        return false;
    }
    if (program_) gl.DeleteProgram(program_);
    program_ = p;
    return true;
}

void ShaderProgram::use() const { gl_->UseProgram(program_); }

int ShaderProgram::uniform(const char* name) const { return gl_->GetUniformLocation(program_, name); }

}  // namespace desk
