#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/render/CameraView.h"

namespace engine {
namespace {

glm::vec3 toNdc(const CameraView& camera, glm::vec3 world) {
  glm::vec4 clip = projectionMatrix(camera, 16.0f / 9.0f) * viewMatrix(camera) * glm::vec4(world, 1);
  EXPECT_GT(clip.w, 0.0f) << "the point is behind the camera";
  return glm::vec3(clip) / clip.w;
}

struct Sight {
  const char* what;
  glm::vec3 cameraEuler;
  glm::vec3 point;
  glm::vec3 ndcSign;  // expected sign per axis, 0 = at the centre
};

// The engine's space (left-handed, +z forward, +x right, y up, positive
// pitch looks down) as it must come out on the screen.
const Sight kSights[] = {
    {"ahead", {0, 0, 0}, {0, 0, 5}, {0, 0, 0}},
    {"right", {0, 0, 0}, {1, 0, 5}, {1, 0, 0}},
    {"above", {0, 0, 0}, {0, 1, 5}, {0, 1, 0}},
    {"yaw 90 looks along +x", {0, 90, 0}, {5, 0, 0}, {0, 0, 0}},
    {"yaw 90: +z is on the left", {0, 90, 0}, {5, 0, 1}, {-1, 0, 0}},
    {"pitch 30 looks down", {30, 0, 0}, {0, -5 * 0.5f, 5 * 0.8660254f}, {0, 0, 0}},
    {"roll 90 turns the camera's up to -x", {0, 0, 90}, {-1, 0, 5}, {0, 1, 0}},
};

TEST(CameraView, EngineSpaceLandsOnTheScreenAsExpected) {
  for (const Sight& sight : kSights) {
    CameraView camera;
    camera.rotation = fromEuler(sight.cameraEuler);
    glm::vec3 ndc = toNdc(camera, sight.point);
    for (int axis = 0; axis < 2; ++axis) {
      if (sight.ndcSign[axis] == 0) EXPECT_NEAR(ndc[axis], 0.0f, 1e-4f) << sight.what << " axis " << axis;
      else EXPECT_GT(ndc[axis] * sight.ndcSign[axis], 0.05f) << sight.what << " axis " << axis;
    }
    EXPECT_GT(ndc.z, -1.0f) << sight.what;
    EXPECT_LT(ndc.z, 1.0f) << sight.what;
  }
}

TEST(CameraView, NearAndFarPlanesBoundTheDepth) {
  CameraView camera;
  camera.position = {2, 1, -3};
  camera.nearClip = 0.5f;
  camera.farClip = 40.0f;
  EXPECT_NEAR(toNdc(camera, camera.position + glm::vec3(0, 0, 0.5f)).z, -1.0f, 1e-4f);
  EXPECT_NEAR(toNdc(camera, camera.position + glm::vec3(0, 0, 40.0f)).z, 1.0f, 1e-3f);
  glm::vec4 behind = projectionMatrix(camera, 1.0f) * viewMatrix(camera) *
                     glm::vec4(camera.position - glm::vec3(0, 0, 1), 1);
  EXPECT_LT(behind.w, 0.0f);
}

TEST(CameraView, FieldOfViewIsVertical) {
  CameraView camera;
  camera.fieldOfView = 90.0f;
  // At 45 degrees up, a point sits on the top edge whatever the aspect.
  EXPECT_NEAR(toNdc(camera, {0, 5, 5}).y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
