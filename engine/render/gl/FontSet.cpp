/*
 * Loads the regular and bold UI fonts into the current ImGui context's atlas, each at the same
 * fixed sizes. A file is found, read whole, checked by fontProblem and kept in files_, since the
 * atlas goes on reading those bytes. Where a file is absent or refused, ImGui's built-in font
 * fills the same slots, so pick has a font for every request, and the warning tells what was
 * replaced.
 */
#include "engine/render/gl/FontSet.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/gl/FontCheck.h"

namespace engine {
namespace {

// Must stay ascending: pick takes the first size that is large enough.
constexpr float kSizes[] = {18.0f, 36.0f, 72.0f};

// The earliest folder holding the file wins. With the error code a folder that cannot be read
// counts as not having it, instead of throwing.
std::string findFile(const std::vector<std::string>& folders, const std::string& file) {
  for (const std::string& folder : folders) {
    std::filesystem::path path = std::filesystem::path(folder) / file;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path.string();
  }
  return "";
}

// The file's bytes, or why they cannot be used.
std::string readFont(const std::string& path, std::string& why) {
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  if (error) {
    why = error.message();
    return "";
  }
  // Tested before reading, so an oversized file is never loaded into memory.
  if (size > (64u << 20)) {
    why = "is larger than 64 MB";
    return "";
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  why = in.bad() ? "cannot be read" : fontProblem(bytes);
  return bytes;
}

}  // namespace

std::vector<ImFont*> FontSet::addFamily(const std::string& path) {
  ImGuiIO& io = ImGui::GetIO();
  const std::string* file = nullptr;
  if (!path.empty()) {
    std::string why;
    std::string bytes = readFont(path, why);
    if (why.empty()) file = &files_.emplace_back(std::move(bytes));
    else refused_.push_back("'" + path + "' " + why);
  }
  std::vector<ImFont*> fonts;
  for (float size : kSizes) {
    ImFontConfig config;
    config.OversampleH = 2;
    // The bytes belong to a string in files_ and serve several sizes; an owning atlas would free
    // them itself.
    config.FontDataOwnedByAtlas = false;
    fonts.push_back(!file ? nullptr
                          : io.Fonts->AddFontFromMemoryTTF(const_cast<char*>(file->data()),
                                                           static_cast<int>(file->size()), size, &config,
                                                           io.Fonts->GetGlyphRangesDefault()));
    if (!fonts.back()) {
      // ImGui's own font is small and fixed; it keeps text readable
      // when the system has no DejaVu.
      ImFontConfig fallback;
      fallback.SizePixels = size;
      fonts.back() = io.Fonts->AddFontDefault(&fallback);
    }
  }
  return fonts;
}

FontSet::FontSet(const std::vector<std::string>& folders) {
  std::string regular = findFile(folders, "DejaVuSans.ttf");
  std::string bold = findFile(folders, "DejaVuSans-Bold.ttf");
  // Regular goes in first because ImGui uses the atlas's first font for its own windows by
  // default.
  regular_ = addFamily(regular);
  bold_ = addFamily(bold);
  // Built now rather than at the first frame, so text can be measured
  // before anything is drawn.
  ImGui::GetIO().Fonts->Build();
  std::string missing;
  if (regular.empty()) missing += " DejaVuSans.ttf";
  if (bold.empty()) missing += " DejaVuSans-Bold.ttf";
  if (!missing.empty()) warning_ = "ui: font not found, using ImGui's built-in font instead of" + missing;
  // Refused files follow the missing ones in one line, joined by "; " when there is already text.
  for (const std::string& why : refused_)
    warning_ += (warning_.empty() ? "ui: font " : "; font ") + why + ", using ImGui's built-in font instead";
}

// A request for 24 pixels gets the 36 font. One for 80 exceeds all sizes and gets the 72 font,
// enlarged when drawn.
ImFont* FontSet::pick(bool bold, float pixels) const {
  const std::vector<ImFont*>& family = bold ? bold_ : regular_;
  for (ImFont* font : family)
    if (font->FontSize >= pixels) return font;
  return family.back();
}

}  // namespace engine
