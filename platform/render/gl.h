#pragma once
// OpenGL entry points, loaded once from the current context (SDL_GL_GetProcAddress). They live
// in rs::gl without the "gl" prefix (gl::DrawElements) so they never clash with the system
// library's own symbols. Only functions that OpenGL ES 3.0 / WebGL 2 also have are listed, so
// the renderer cannot drift out of that subset by accident.
#include <GL/glcorearb.h>

#include <string>

#define RS_GL_FUNCTIONS(X)                                                                       \
    X(ActiveTexture, ACTIVETEXTURE) X(AttachShader, ATTACHSHADER) X(BindBuffer, BINDBUFFER)      \
    X(BindFramebuffer, BINDFRAMEBUFFER) X(BindRenderbuffer, BINDRENDERBUFFER)                    \
    X(BindTexture, BINDTEXTURE) X(BindVertexArray, BINDVERTEXARRAY) X(BlendFunc, BLENDFUNC)      \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE) X(BlitFramebuffer, BLITFRAMEBUFFER)                  \
    X(BufferData, BUFFERDATA) X(BufferSubData, BUFFERSUBDATA)                                    \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS) X(Clear, CLEAR) X(ClearColor, CLEARCOLOR)  \
    X(ColorMask, COLORMASK) X(CompileShader, COMPILESHADER) X(CreateProgram, CREATEPROGRAM)      \
    X(CreateShader, CREATESHADER) X(CullFace, CULLFACE) X(DeleteBuffers, DELETEBUFFERS)          \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS) X(DeleteProgram, DELETEPROGRAM)                    \
    X(DeleteRenderbuffers, DELETERENDERBUFFERS) X(DeleteShader, DELETESHADER)                    \
    X(DeleteTextures, DELETETEXTURES) X(DeleteVertexArrays, DELETEVERTEXARRAYS)                  \
    X(DepthFunc, DEPTHFUNC) X(DepthMask, DEPTHMASK) X(Disable, DISABLE)                          \
    X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY) X(DrawArrays, DRAWARRAYS)              \
    X(DrawBuffers, DRAWBUFFERS) X(DrawElements, DRAWELEMENTS)                                    \
    X(DrawElementsInstanced, DRAWELEMENTSINSTANCED) X(Enable, ENABLE)                            \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY) X(Finish, FINISH)                        \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)                                          \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D) X(FrontFace, FRONTFACE)                        \
    X(GenBuffers, GENBUFFERS) X(GenFramebuffers, GENFRAMEBUFFERS)                                \
    X(GenRenderbuffers, GENRENDERBUFFERS) X(GenTextures, GENTEXTURES)                            \
    X(GenVertexArrays, GENVERTEXARRAYS) X(GenerateMipmap, GENERATEMIPMAP) X(GetError, GETERROR)  \
    X(GetIntegerv, GETINTEGERV) X(GetProgramInfoLog, GETPROGRAMINFOLOG)                          \
    X(GetProgramiv, GETPROGRAMIV) X(GetShaderInfoLog, GETSHADERINFOLOG)                          \
    X(GetShaderiv, GETSHADERIV) X(GetString, GETSTRING) X(GetUniformLocation, GETUNIFORMLOCATION) \
    X(LinkProgram, LINKPROGRAM) X(MapBufferRange, MAPBUFFERRANGE) X(PixelStorei, PIXELSTOREI) X(PolygonOffset, POLYGONOFFSET)      \
    X(ReadBuffer, READBUFFER) X(ReadPixels, READPIXELS)                                          \
    X(RenderbufferStorage, RENDERBUFFERSTORAGE)                                                  \
    X(RenderbufferStorageMultisample, RENDERBUFFERSTORAGEMULTISAMPLE) X(Scissor, SCISSOR)        \
    X(ShaderSource, SHADERSOURCE) X(TexImage2D, TEXIMAGE2D) X(TexParameteri, TEXPARAMETERI)      \
    X(TexSubImage2D, TEXSUBIMAGE2D) X(UnmapBuffer, UNMAPBUFFER) X(Uniform1f, UNIFORM1F) X(Uniform1i, UNIFORM1I)              \
    X(Uniform2f, UNIFORM2F) X(Uniform3f, UNIFORM3F) X(Uniform4f, UNIFORM4F)                      \
    X(Uniform4fv, UNIFORM4FV) X(UniformMatrix4fv, UNIFORMMATRIX4FV) X(UseProgram, USEPROGRAM)    \
    X(VertexAttrib4f, VERTEXATTRIB4F) X(VertexAttribDivisor, VERTEXATTRIBDIVISOR)                \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER) X(Viewport, VIEWPORT)

// Entry points the renderer does without where a driver lacks them (null then): program binaries
// only spare compiling.
#define RS_GL_OPTIONAL_FUNCTIONS(X) \
    X(GetProgramBinary, GETPROGRAMBINARY) X(ProgramBinary, PROGRAMBINARY) X(ProgramParameteri, PROGRAMPARAMETERI)

namespace rs::gl {

#define RS_GL_DECLARE(name, upper) extern PFNGL##upper##PROC name;
RS_GL_FUNCTIONS(RS_GL_DECLARE)
RS_GL_OPTIONAL_FUNCTIONS(RS_GL_DECLARE)
#undef RS_GL_DECLARE

// Loads every entry point from the current context. False (with the missing names in *missing)
// when any but the optional ones is absent.
bool Load(std::string* missing = nullptr);
// True once the latest Load found every name; false before the first Load and after one that
// missed any.
bool loaded();

}  // namespace rs::gl
