#pragma once
// Forwards the start and end of a drag on its object (the scroll view's) to whoever listens.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/DragEvents.h"

class ScrollRectDrag : public engine::Component, public engine::IDragHandler {
  public:
    std::vector<std::function<void()>> onBeginDrag;
    std::vector<std::function<void()>> onEndDrag;

    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;
    bool WantsUpdate() const override { return false; }
    std::string TypeName() const override { return "ScrollRectDrag"; }
};
