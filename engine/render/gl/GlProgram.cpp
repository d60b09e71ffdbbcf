/*
 * Compiles a vertex and a fragment body into shaders and links them into one program. The
 * constructor does all of it, and a failure at either stage deletes the GL objects made so far and
 * throws with a shortened log. Nothing is therefore left behind by a failed build, and a
 * constructed object holds a linked program until its destructor deletes it.
 */
#include "engine/render/gl/GlProgram.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// GLSL allows only blanks and comments before #version, so this goes in front of the whole body,
// and a body must not carry a #version of its own.
std::string versionHeader() {
  if (glIsDesktop()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

std::string firstLine(std::string log) {
  auto end = log.find('\n');
  if (end != std::string::npos) log.resize(end);
  return log.empty() ? "no message" : log;
}

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length counts the closing null. At least one byte is kept, so an empty log still reads as
  // "" through c_str() and becomes "no message".
  std::string log(std::size_t(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return firstLine(log.c_str());
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(std::size_t(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, log.data());
  return firstLine(log.c_str());
}

GLuint compile(const std::string& name, GLenum kind, const char* body) {
  std::string source = versionHeader() + body;
  const char* text = source.c_str();
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  std::string why = shaderLog(shader);
  glDeleteShader(shader);
  const char* stage = kind == GL_VERTEX_SHADER ? "vertex" : "fragment";
  throw std::runtime_error("shader '" + name + "' (" + stage + "): " + why);
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexBody, const char* fragmentBody) {
  GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexBody);
  GLuint fragment = 0;
  try {
    fragment = compile(name, GL_FRAGMENT_SHADER, fragmentBody);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the vertex shader is deleted by
    // hand.
    glDeleteShader(vertex);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // An attached shader is only marked here; GL frees it when the program is deleted.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok) return;
  std::string why = programLog(program_);
  glDeleteProgram(program_);
  throw std::runtime_error("shader '" + name + "' (link): " + why);
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

}  // namespace engine
