#pragma once
// Private to engine-render: a linked GL shader program.
#include <string>

#include "engine/render/gl/Gl.h"

namespace engine {

// Shaders are written once to the subset that GLSL 330 core and GLSL ES 300
// share; the right #version line (and ES's default precision) is put in
// front of them here.
class GlProgram {
 public:
  // Throws std::runtime_error with the first line of the compiler's or
  // linker's complaint.
  GlProgram(const std::string& name, const char* vertexBody, const char* fragmentBody);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(program_); }
  // -1 for a uniform the compiler optimized away; GL ignores writes to it.
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

}  // namespace engine
