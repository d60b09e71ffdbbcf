#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshData.h"

namespace engine {

struct RenderStats {
  // Views drawn, and views of a part of the frame shown again from the
  // frame before instead.
  int views = 0;
  int keptViews = 0;
  int drawCalls = 0;
  // The size in pixels of what each drawn view was drawn into, in order.
  std::vector<glm::ivec2> drawnSizes;
};

// Draws meshes for cameras with GL 3.3 core or GLES 3.0. A frame is
// beginFrame, any number of drawView calls (each camera paints its own part
// of the frame, later views over earlier ones), then endFrame; the UI is
// painted after that and the window swapped last.
class Renderer {
 public:
  // Needs the window's GL context current for its whole life. Throws
  // std::runtime_error when the shaders do not build.
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The built-in mesh of that name (see Primitives.h), uploaded on first
  // use. Throws ContentError for an unknown name.
  MeshId builtinMesh(std::string_view name);
  // Throws ContentError for data that does not form a mesh.
  MeshId uploadMesh(const MeshData& mesh);
  // A texture from an image file, read once per path. Throws ContentError
  // naming the file when it cannot be read.
  TextureId texture(const std::string& path);
  TextureId uploadTexture(const Bitmap& image);

  // The 3D views of the next frames are drawn at this share of the
  // drawable's width and height (0.1 to 1; 1 draws straight into it) and
  // stretched over it at endFrame, so that what is painted after (the UI)
  // stays sharp. A driver that cannot draw offscreen draws at 1.
  void setScale(float scale);
  // The scale the last frame's views were drawn at.
  float scale() const;
  // A view of a part of the frame (the corner view) is drawn into a target
  // of its own, at its own size times the scale, and laid over the frame's
  // full views at endFrame. With this on, it is drawn every other frame
  // only, and the frames between show its last picture again: for a frame
  // that is short of time, where a view that small can lag a frame.
  void setInsetsEveryOther(bool on);

  // Size of the drawable in pixels. Clears the whole frame to black.
  void beginFrame(int width, int height);
  // Items with an unknown mesh id are skipped.
  void drawView(const CameraView& camera, std::span<const DrawItem> items, const Lights& lights);
  void endFrame();
  // Waits until the GPU has drawn everything asked of it. Without a display
  // to pace them (the offscreen driver), unpaced frames would otherwise queue
  // up without bound.
  void finish();
  // Counts of the last frame, complete after endFrame.
  const RenderStats& stats() const;

  // The frame drawn so far, before it is swapped to the screen.
  Bitmap readPixels() const;
  // readPixels saved as PNG; "" or one line saying why not.
  std::string screenshot(const std::string& path) const;
  // GL version and renderer, for the log.
  std::string description() const;

 private:
  void beginViews();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
