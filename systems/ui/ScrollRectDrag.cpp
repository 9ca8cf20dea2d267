/*
 * Calls the begin or end listeners in list order, skipping empty ones, when the matching drag
 * event reaches the object.
 */
#include "systems/ui/ScrollRectDrag.h"

namespace {
void InvokeAll(const std::vector<std::function<void()>>& list) {
    auto copy = list;  // a listener may change the list
    for (auto& fn : copy)
        if (fn) fn();
}
}  // namespace

void ScrollRectDrag::OnBeginDrag(const engine::PointerEventData&) {
    InvokeAll(onBeginDrag);
}
void ScrollRectDrag::OnEndDrag(const engine::PointerEventData&) {
    InvokeAll(onEndDrag);
}
