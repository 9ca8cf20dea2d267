#pragma once
// Scenes by build index and name, built in code. Loads take effect at the end of the frame;
// background loads stop at progress 0.9 until their activation is allowed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Scene {
    int buildIndex = -1;
    std::string name;
    int handle = 0;
    bool IsValid() const { return buildIndex >= 0; }
};

class AsyncOperation {
  public:
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;

  private:
    friend class SceneManager;
    int buildIndex = -1;
    int framesWaited = 0;
};

class SceneManager {
  public:
    using Builder = std::function<void()>;
    static void Register(int buildIndex, const std::string& name, Builder build);
    static void ClearRegistry();

    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();

    // Called by the frame loop.
    static void ProcessPendingLoads();
    static void Reset();
    // Observers told after a scene has been built (systems reset their per-scene state).
    static void AddLoadedListener(std::function<void(const Scene&)> fn);

    static constexpr int kPersistentHandle = -1;

  private:
    static void Activate(int buildIndex);
};

}  // namespace engine
