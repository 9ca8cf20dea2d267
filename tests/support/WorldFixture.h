#pragma once
// A fresh engine world per test, stepped on the fixed 1/60 s clock.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace testsupport {

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::World::Reset();
        engine::SceneManager::ClearRegistry();
        engine::Log::Clear();
        // Without a renderer the camera maps to the app's reference screen, as the app sets it.
        engine::Camera::SetReferenceResolution(1080, 1920);
    }
    void TearDown() override {
        engine::World::Reset();
        engine::SceneManager::ClearRegistry();
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::World::Get().Frame(1.0 / 60.0);
    }
};

}  // namespace testsupport
