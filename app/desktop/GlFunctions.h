/*
 * Declares a table of OpenGL function pointers generated from a single list. The list is expanded
 * once here to declare the members and once in load() to fill them, so the two cannot drift apart.
 * Prototypes are switched off before the GL header is included, which leaves its types and
 * constants but declares no functions that would have to be linked.
 */
#pragma once
// GlFunctions: the OpenGL entry points the front end uses, looked up through SDL once a context
// is current, so the build links no GL library. The same table serves an OpenGL ES 3.0 context
// and a desktop 3.3 core one: every function listed exists in both.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace desk {

// The members are plain pointers, so the table can be copied, as GlContext does once loading
// succeeds, and it frees nothing. Every pointer is null until load() runs, and load() needs a
// current context. After a failed load some entries may be filled and others null, so the table
// should be used only when load() returned true.
struct GlFunctions {
    // Fills the table from the current context; false (with the first missing name) when a
    // function is absent.
    bool load(std::string* missing = nullptr);

// Each row gives the pointer type and the function name without its "gl" prefix; X is whatever
// macro the user of the list passes in. To add a function, add one row: the member and the lookup
// both follow. The function must exist in ES 3.0 and in desktop 3.3 core, because one absent name
// makes load() fail for that context. Every row but the last needs its trailing backslash.
#define DESK_GL_FUNCTIONS(X)                                        \
    X(PFNGLGETSTRINGPROC, GetString)                                \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                            \
    X(PFNGLGETERRORPROC, GetError)                                  \
    X(PFNGLVIEWPORTPROC, Viewport)                                  \
    X(PFNGLSCISSORPROC, Scissor)                                    \
    X(PFNGLCLEARCOLORPROC, ClearColor)                              \
    X(PFNGLCLEARPROC, Clear)                                        \
    X(PFNGLENABLEPROC, Enable)                                      \
    X(PFNGLDISABLEPROC, Disable)                                    \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                \
    X(PFNGLCULLFACEPROC, CullFace)                                  \
    X(PFNGLFRONTFACEPROC, FrontFace)                                \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                        \
    X(PFNGLCREATESHADERPROC, CreateShader)                          \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                          \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                        \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                            \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                  \
    X(PFNGLDELETESHADERPROC, DeleteShader)                          \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                        \
    X(PFNGLATTACHSHADERPROC, AttachShader)                          \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)              \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                            \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                          \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                        \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                              \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)              \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                  \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                    \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                    \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)              \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                              \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                              \
    X(PFNGLBUFFERDATAPROC, BufferData)                              \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                        \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                        \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)            \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)    \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)            \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                          \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)        \
    X(PFNGLGENTEXTURESPROC, GenTextures)                            \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                            \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                        \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                              \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                        \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                        \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                      \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                      \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                            \
    X(PFNGLREADPIXELSPROC, ReadPixels)                              \
    X(PFNGLFINISHPROC, Finish)

// The first row becomes "PFNGLGETSTRINGPROC GetString = nullptr;". The null start value matters
// because a call through an unloaded entry then has no stray address to jump to.
#define DESK_GL_MEMBER(type, name) type name = nullptr;
    // No semicolon follows, as each expanded row brings its own. The list macro stays defined
    // after this, since load() expands it again.
    DESK_GL_FUNCTIONS(DESK_GL_MEMBER)
#undef DESK_GL_MEMBER
};

}  // namespace desk
