/*
 * Builds a GL program from two sources in two steps, so that other work can be done while the
 * driver compiles. Start issues the compiles and the link without asking how they went; Finish
 * asks, logs a failure, and puts the new program in place only if it linked. Build does both in
 * one go. Until Finish succeeds, an earlier program and its cached uniform locations stay usable.
 */
#include "platform/gl/GlShaderProgram.h"

#include "engine/core/Log.h"

#include <vector>

namespace platform {

namespace {

// The reported length counts the terminating zero; with no log it is 0, and the one-character
// buffer yields an empty string.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

} // namespace

// Finishing first frees the pending stages and leaves at most one program to delete.
GlShaderProgram::~GlShaderProgram() {
    if (started) Finish();
    if (program) glDeleteProgram(program);
}

// Asks for the status right after compiling, so unlike Stage it may wait for the driver; returns 0
// once a failure is logged.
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
    Start(name, vertexSource, fragmentSource);
    return Finish();
}

GLuint GlShaderProgram::Stage(GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// Call Finish before the next Start, since the pending handles are overwritten here.
void GlShaderProgram::Start(std::string_view name, const std::string& vertexSource,
                            const std::string& fragmentSource) {
    startedName = name;
    vertex = Stage(GL_VERTEX_SHADER, vertexSource);
    fragment = Stage(GL_FRAGMENT_SHADER, fragmentSource);
    started = glCreateProgram();
    glAttachShader(started, vertex);
    glAttachShader(started, fragment);
    glLinkProgram(started);
}

void GlShaderProgram::LogStage(GLuint shader, GLenum stage) const {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return;
    engine::Log::Error("Shader " + startedName + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                       " does not compile: " + InfoLog(shader, false));
}

// With nothing pending this reports whether a program is already in place. A failed stage also
// fails the link, so a good build needs just the one status query.
bool GlShaderProgram::Finish() {
    if (!started) return valid();
    GLint ok = GL_FALSE;
    glGetProgramiv(started, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // A stage that did not compile says why; otherwise the link's own message does.
        GLint vertexOk = GL_FALSE, fragmentOk = GL_FALSE;
        glGetShaderiv(vertex, GL_COMPILE_STATUS, &vertexOk);
        glGetShaderiv(fragment, GL_COMPILE_STATUS, &fragmentOk);
        if (vertexOk != GL_TRUE) LogStage(vertex, GL_VERTEX_SHADER);
        else if (fragmentOk != GL_TRUE) LogStage(fragment, GL_FRAGMENT_SHADER);
        else engine::Log::Error("Shader " + startedName + " does not link: " + InfoLog(started, true));
        glDeleteProgram(started);
    } else {
        if (program) glDeleteProgram(program);
        program = started;
        // Locations belong to one linked program and may differ in the next.
        locations.clear();
    }
    // GL keeps an attached shader alive until its program goes, so the linked program is
    // unaffected.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    started = vertex = fragment = 0;
    return ok == GL_TRUE;
}

// A uniform the program lacks is cached as -1 too, which glUniform calls ignore, so GL is asked
// once per name.
GLint GlShaderProgram::Location(const char* uniform) {
    auto found = locations.find(uniform);
    if (found != locations.end()) return found->second;
    GLint location = glGetUniformLocation(program, uniform);
    locations.emplace(uniform, location);
    return location;
}

} // namespace platform
