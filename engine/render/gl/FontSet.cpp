#include "engine/render/gl/FontSet.h"

#include <filesystem>

namespace engine {
namespace {

constexpr float kSizes[] = {18.0f, 36.0f, 72.0f};

std::string findFile(const std::vector<std::string>& folders, const std::string& file) {
  for (const std::string& folder : folders) {
    std::filesystem::path path = std::filesystem::path(folder) / file;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path.string();
  }
  return "";
}

std::vector<ImFont*> addFamily(const std::string& path) {
  ImGuiIO& io = ImGui::GetIO();
  std::vector<ImFont*> fonts;
  for (float size : kSizes) {
    ImFontConfig config;
    config.OversampleH = 2;
    fonts.push_back(path.empty() ? nullptr
                                 : io.Fonts->AddFontFromFileTTF(path.c_str(), size, &config,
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

}  // namespace

FontSet::FontSet(const std::vector<std::string>& folders) {
  std::string regular = findFile(folders, "DejaVuSans.ttf");
  std::string bold = findFile(folders, "DejaVuSans-Bold.ttf");
  regular_ = addFamily(regular);
  bold_ = addFamily(bold);
  // Built now rather than at the first frame, so text can be measured
  // before anything is drawn.
  ImGui::GetIO().Fonts->Build();
  std::string missing;
  if (regular.empty()) missing += " DejaVuSans.ttf";
  if (bold.empty()) missing += " DejaVuSans-Bold.ttf";
  if (!missing.empty())
    warning_ = "ui: font not found, using ImGui's built-in font instead of" + missing;
}

ImFont* FontSet::pick(bool bold, float pixels) const {
  const std::vector<ImFont*>& family = bold ? bold_ : regular_;
  for (ImFont* font : family)
    if (font->FontSize >= pixels) return font;
  return family.back();
}

}  // namespace engine
