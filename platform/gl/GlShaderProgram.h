#pragma once

#include "platform/gl/GlApi.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// One linked GL program. Compile and link errors go to the log with the program's name and the
// driver's own message, so a broken variant says which one it was.
class GlShaderProgram {
public:
    GlShaderProgram() = default;
    ~GlShaderProgram();
    GlShaderProgram(const GlShaderProgram&) = delete;
    GlShaderProgram& operator=(const GlShaderProgram&) = delete;

    bool Build(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource);
    // Build in two halves: Start hands the sources to the driver and asks for nothing back, so a
    // driver that compiles in parallel (KHR_parallel_shader_compile in a browser) works on every
    // program started before the first Finish, which waits for this one and checks it.
    void Start(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource);
    bool Finish();
    bool valid() const { return program != 0; }
    GLuint id() const { return program; }
    void Use() const { glUseProgram(program); }

    // -1 for a uniform the program does not use (GL ignores writes to -1).
    GLint Location(const char* uniform);

    // Compiles one stage on its own; logs and answers 0 on failure.
    static GLuint CompileStage(GLenum stage, std::string_view name, const std::string& source);

private:
    GLuint Stage(GLenum stage, const std::string& source);
    void LogStage(GLuint shader, GLenum stage) const;

    GLuint program = 0;
    // Between Start and Finish.
    GLuint started = 0, vertex = 0, fragment = 0;
    std::string startedName;
    std::unordered_map<std::string, GLint> locations;
};

} // namespace platform
