#pragma once
// Keyboard test: P scatters clones of a template over [-4, 4] x [-4, 4], at least `radius` apart.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

class dsfd : public engine::Component {
  public:
    const engine::Template* clone = nullptr;
    std::vector<engine::Ref<engine::GameObject>> bubbleList;

    void Update() override;
    // Up to ten candidates in a row; after ten misses, one per call until one lands.
    void GenerateBubble();

    int failedAttempts() const { return sadsa; }

  private:
    float newBubbleXPos = 0;
    float newBubbleYPos = 0;
    float radius = 2;
    int sadsa = 0;
};
