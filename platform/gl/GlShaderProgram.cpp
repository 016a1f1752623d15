/*
 * Turns GLSL text into one linked GL program and looks up its uniform locations. Build compiles
 * both stages, links them and swaps the result in only on success, so a failed rebuild leaves the
 * earlier program and its cached locations in use. The GL calls, the destructor's included, need a
 * current context.
 */
#include "platform/gl/GlShaderProgram.h"

#include "engine/core/Log.h"

#include <vector>

namespace platform {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL reports 0 when there is no log, so at least one zero byte is kept and the result is an
    // empty string.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

} // namespace

GlShaderProgram::~GlShaderProgram() {
    if (program) glDeleteProgram(program);
}

GLuint GlShaderProgram::CompileStage(GLenum stage, std::string_view name, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    engine::Log::Error(std::string("Shader ") + std::string(name) +
                       (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                       " does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

bool GlShaderProgram::Build(std::string_view name, const std::string& vertexSource,
                            const std::string& fragmentSource) {
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, name, vertexSource);
    // A failed vertex stage skips the fragment stage, so zero in fragment stands for either
    // failure.
    GLuint fragment = vertex ? CompileStage(GL_FRAGMENT_SHADER, name, fragmentSource) : 0;
    if (!fragment) {
        if (vertex) glDeleteShader(vertex);
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vertex);
    glAttachShader(linked, fragment);
    glLinkProgram(linked);
    // Still attached, the shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        engine::Log::Error(std::string("Shader ") + std::string(name) + " does not link: " + InfoLog(linked, true));
        glDeleteProgram(linked);
        return false;
    }
    if (program) glDeleteProgram(program);
    program = linked;
    // Locations belong to one link, so those cached from the old program must go.
    locations.clear();
    return true;
}

GLint GlShaderProgram::Location(const char* uniform) {
    auto found = locations.find(uniform);
    if (found != locations.end()) return found->second;
    GLint location = glGetUniformLocation(program, uniform);
    // -1 is cached too, so an unused uniform is looked up once per build.
    locations.emplace(uniform, location);
    return location;
}

} // namespace platform
