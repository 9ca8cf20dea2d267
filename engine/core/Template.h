#pragma once
// A named template (prefab): its build function makes a fresh object tree and wires it.
// Instantiate builds it with the lifecycle held back until the tree is complete.
#include <functional>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

class GameObject;
class Transform;

struct Template {
    std::string name;
    std::function<GameObject*()> build;
};

GameObject* Instantiate(const Template& t, Vector3 worldPosition, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);

}  // namespace engine
