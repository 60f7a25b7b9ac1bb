/*
 * Turns a pair of GLSL sources into a linked GL program and owns its id. build() compiles the
 * vertex stage, then the fragment stage, links them and replaces the held program on success; on
 * failure it deletes what it created and hands back the log. use() and uniform() go through the
 * function table that build() stored, so build() has to run first.
 */
#include "app/desktop/ShaderProgram.h"

#include <vector>

namespace desk {

namespace {

// The info log of a shader or program, through the matching pair of GL calls.
template <class GetIv, class GetLog>
std::string infoLog(GLuint object, GetIv getiv, GetLog getLog) {
    GLint len = 0;
    getiv(object, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte is kept, so a length of 0 still gives a terminated, empty string.
    std::vector<char> buf(static_cast<std::size_t>(len > 1 ? len : 1));
    getLog(object, len, nullptr, buf.data());
    return buf.data();
}

GLuint compile(const GlFunctions& gl, GLenum stage, const std::string& src, std::string& log) {
    GLuint s = gl.CreateShader(stage);
    const char* text = src.c_str();
    gl.ShaderSource(s, 1, &text, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log = infoLog(s, gl.GetShaderiv, gl.GetShaderInfoLog);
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
    // Slot bindings take effect at the next link, so they have to precede LinkProgram.
    for (auto& [slot, attr] : attributes) gl.BindAttribLocation(p, slot, attr);
    gl.LinkProgram(p);
    // GL keeps an attached shader alive until its program goes, so these calls only drop our
    // claim.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = std::string(name) + " link: " + infoLog(p, gl.GetProgramiv, gl.GetProgramInfoLog);
        gl.DeleteProgram(p);
        return false;
    }
    // The old program is dropped only now, so a failed rebuild leaves it in place.
    if (program_) gl.DeleteProgram(program_);
    program_ = p;
    return true;
}

void ShaderProgram::use() const { gl_->UseProgram(program_); }

int ShaderProgram::uniform(const char* name) const { return gl_->GetUniformLocation(program_, name); }

}  // namespace desk
