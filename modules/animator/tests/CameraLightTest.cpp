// The motion functions of the camera and the light, read from the context
// they move.
#include <gtest/gtest.h>

#include <cmath>

#include "animator/CameraLight.h"
#include "zvac/ZvRand15.h"

namespace animator {
namespace {

// Default tolerance for comparing vectors, one component at a time.
constexpr double kTolerance = 1e-9;

void ExpectNear(const Vec3& a, const Vec3& b, double tolerance = kTolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// A camera, a light and a random source with a fixed seed (7), all wired into one context so that
// runs repeat exactly.
struct Scene {
  CAnimCamera camera;
  CAnimLight light;
  zvac::ZvRand15 random{7};
  RenderContext context;
  Scene() {
    context.camera = &camera;
    context.light = &light;
    context.random = &random;
    for (float& c : context.diffuse) c = 0.5f;
  }
  RenderContext& At(double t) {
    context.time = t;
    // The diffuse colour goes back to 0.5 before every Apply, so a light function that scales it
    // always starts from the same value and one frame cannot add to the last.
    for (float& c : context.diffuse) c = 0.5f;
    return context;
  }
};

TEST(Camera, DefaultLooksFromTheFrontAtTheLoudestRecord) {
  Scene s;
  auto camera = CreateCameraFunction(0);
  camera->Apply(s.At(1.0));
  ExpectNear(s.camera.position, {0, 0, 100});
  ExpectNear(s.camera.direction, {0, 0, -1});
  ExpectNear(s.camera.right, {1, 0, 0});
  ExpectNear(s.camera.up, {0, 1, 0});
  EXPECT_EQ(s.camera.fieldOfView, 90.0);

  // The eye is at (0, 0, 100). records[1] and records[2] are both at loudness 5 and records[0] is
  // left at its default. The aim goes to records[1] at (0, 100, 100): the difference is (0, 100,
  // 0), which normalises to (0, 1, 0).
  TrackRecord records[3];
  records[0].position = {100, 0, 100};
  records[1] = {{0, 100, 100}, 5};
  records[2] = {{-100, 0, 100}, 5};  // as loud as the second: the first of them wins
  s.context.records = records;
  s.context.recordCount = 3;
  camera->Apply(s.At(1.0));
  ExpectNear(s.camera.direction, {0, 1, 0});
  // Numbers outside the range make the default function.
  CreateCameraFunction(11)->Apply(s.At(1.0));
  ExpectNear(s.camera.position, {0, 0, 100});
}

TEST(Camera, OrbitAndZoomFollowTheBeat) {
  Scene s;
  // Orbit function at beat 4: the eye is at (100, 0, 0).
  CreateCameraFunction(1)->Apply(s.At(4.0));
  ExpectNear(s.camera.position, {100, 0, 0}, 1e-9);

  auto zoom = CreateCameraFunction(8);
  struct Case {
    double time, fov;
  };
  // The zoom's field of view at each beat: 90 at 1.0, 2.99 and 4.0; 130 at 3.5 and 7.5. The 4.0
  // case comes last, after 7.5, so the zoom also returns to 90 after a backward jump.
  for (const Case& c :
       {Case{1.0, 90.0}, Case{2.99, 90.0}, Case{3.5, 130.0}, Case{7.5, 130.0}, Case{4.0, 90.0}}) {
    zoom->Apply(s.At(c.time));
    EXPECT_NEAR(s.camera.fieldOfView, c.fov, 1e-9) << c.time;
  }
}

TEST(Camera, EveryFunctionLeavesAFiniteDirection) {
  for (int number = 0; number <= 10; ++number) {
    Scene s;
    auto camera = CreateCameraFunction(number);
    // The times are not in order (2.0 after 9.0, 1.5 after 6.0 in the light test), so functions
    // that keep state from the previous frame are also tested after a backward jump.
    for (double t : {0.0, 0.3, 1.0, 2.5, 4.0, 9.0, 2.0, 17.75}) {
      camera->Apply(s.At(t));
      EXPECT_TRUE(std::isfinite(s.camera.position.x + s.camera.position.y + s.camera.position.z))
          << number << " at " << t;
      // Unit length, or zero when the eye sits on the point it aims at
      // (a zero vector is never divided by its length).
      const double length = s.camera.direction.Length();
      EXPECT_TRUE(std::abs(length - 1.0) < 1e-9 || length == 0.0) << number << " at " << t;
      EXPECT_TRUE(std::isfinite(s.camera.up.x + s.camera.right.x)) << number << " at " << t;
      EXPECT_GT(s.camera.fieldOfView, 0.0);
    }
  }
}

TEST(Camera, GlidesStartANewSegmentOnABackwardJump) {
  Scene s;
  auto glide = CreateCameraFunction(3);
  glide->Apply(s.At(9.0));
  const Vec3 atNine = s.camera.position;
  glide->Apply(s.At(9.0));
  ExpectNear(s.camera.position, atNine);  // same segment, same time: same place
  glide->Apply(s.At(2.0));
  // A new segment starts where the camera was.
  ExpectNear(s.camera.position, atNine);
  glide->Apply(s.At(3.9));
  EXPECT_NE(s.camera.position, atNine);
  // The new segment starts at beat 2.0 from atNine. At 3.9, 1.9 beats later, z is 80 + (z0 −
  // 80)·e^(−2·1.9), so z moves toward 80.
  EXPECT_DOUBLE_EQ(s.camera.position.z, 80.0 + (atNine.z - 80.0) * std::exp(-2.0 * 1.9));
}

TEST(Light, PulsesScaleTheDiffuseColourOfTheFrame) {
  Scene s;
  auto pulse = CreateLightFunction(1);
  pulse->Apply(s.At(3.0));
  EXPECT_FLOAT_EQ(s.context.diffuse[0], 0.5f);
  pulse->Apply(s.At(3.5));
  // At beat 3.5 the diffuse factor is 0.9·e^−2 + 0.1 ≈ 0.2218, so 0.5 becomes about 0.111. At beat
  // 3.0 it stays 0.5.
  EXPECT_NEAR(s.context.diffuse[0] / 0.5, std::exp(-2.0) * 0.9 + 0.1, 1e-6);
  EXPECT_NEAR(std::exp(-2.0) * 0.9 + 0.1, 0.2218, 1e-4);
  ExpectNear(s.light.position, {0, 500, 500});
  EXPECT_EQ(pulse->positional, 1);

  // Light function 12 is directional (positional 0) and leaves the diffuse colour at 0.5.
  auto directional = CreateLightFunction(12);
  EXPECT_EQ(directional->positional, 0);
  directional->Apply(s.At(3.5));
  EXPECT_FLOAT_EQ(s.context.diffuse[0], 0.5f);
}

TEST(Light, MovingLightsStayFiniteAndTheTumbleKeepsItsRadius) {
  for (int number = 0; number <= 9; ++number) {
    Scene s;
    auto light = CreateLightFunction(number);
    light->Activate(s.context);
    for (double t : {0.0, 0.25, 1.0, 3.0, 6.0, 1.5}) {
      // frameDuration is set on every frame, because At resets only the time and the diffuse
      // colour.
      s.context.frameDuration = 0.02;
      light->Apply(s.At(t));
      const Vec3& p = s.light.position;
      EXPECT_TRUE(std::isfinite(p.x + p.y + p.z)) << number;
      for (float c : s.context.diffuse) {
        // No light function may raise the diffuse colour above the 0.5 that At sets, or push it
        // below 0.
        EXPECT_TRUE(c >= 0.0f && c <= 0.5f) << number;
      }
      if (number == 6) {
        // Light function 6 keeps the light on a sphere of radius 200.
        EXPECT_NEAR(p.Length(), 200.0, 1e-9);
      }
    }
  }
}

}  // namespace
}  // namespace animator
