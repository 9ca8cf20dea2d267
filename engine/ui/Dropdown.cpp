/*
 * Builds a drop-down's list from ordinary engine objects when it opens and destroys them when it
 * closes. Show lays out the blocker, the list's canvas, the clipping viewport, the scrolling
 * content and one button per option. A click on an option goes through SetValue, which updates the
 * caption and tells the listeners, and then Hide. Update keeps the blocker sorted just behind the
 * list while both exist. Click handlers outlive neither their drop-down nor its data: each tests a
 * Ref to the component before touching it.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

GameObject* Rect(const std::string& name, Transform* parent, float x, float y, float w, float h) {
    auto* go = GameObject::Create(name, parent);
    go->transform().localPosition = {x, y, 0};
    go->transform().sizeDelta = {w, h};
    return go;
}

// The outermost canvas above an object: the blocker covers it.
Transform* RootCanvas(Transform* t) {
    // Overwrites the result at each canvas on the way up, so the topmost one wins. Null when there
    // is no canvas; Show then opens the list without a blocker.
    Transform* found = nullptr;
    for (; t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) found = t;
    return found;
}

}  // namespace

void Dropdown::Awake() {
    auto* button = GetComponent<Button>();
    if (!button) button = gameObject()->AddComponent<Button>();
    button->onClick.push_back([this, life = Ref<Component>(this)] {
        if (!life) return;
        if (IsExpanded())
            Hide();
        else
            Show();
    });
}

void Dropdown::SetValue(int v) {
    // With three options, SetValue(7) selects 2 and SetValue(-1) selects 0. The empty case is
    // split off because std::clamp needs an upper bound no lower than the lower one, and here it
    // would be -1.
    int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    bool changed = clamped != value_;
    value_ = clamped;
    RefreshShownValue();
    if (!changed) return;
    // Iterates over a copy, since a listener may add or remove listeners and so invalidate the
    // loop's iterators.
    auto listeners = onValueChanged;
    for (auto& fn : listeners)
        if (fn) fn(value_);
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    captionText->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : "";
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || options.empty()) return;
    Transform* self = transform();
    const float w = self->sizeDelta.x;
    const float all = itemHeight * static_cast<float>(options.size());
    // At the default sizes three options give 288 units and ten give 480, with the rest reached by
    // scrolling. The inner max keeps one whole row visible even if maxListHeight is set below
    // itemHeight.
    const float h = std::min(all, std::max(itemHeight, maxListHeight));

    // Behind the list, over everything else: a click there only closes the list.
    if (Transform* root = RootCanvas(self)) {
        // The blocker hangs under the root canvas, not under the drop-down, so nothing removes it
        // along with the list; Hide has to destroy it separately.
        GameObject* blocker = Rect("Blocker", root, 0, 0, root->sizeDelta.x, root->sizeDelta.y);
        auto* canvas = blocker->AddComponent<Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = kListSortingOrder - 1;
        blocker->AddComponent<Image>()->color = Color::clear();
        auto* b = blocker->AddComponent<Button>();
        b->pressedScale = 1;
        b->Bind("Dropdown.Hide", [this, life = Ref<Component>(this)] {
            if (life) Hide();
        });
        blocker_ = blocker;
    }

    // Positions are of centres: a drop-down 100 high with a list 480 high puts the list at -50 -
    // 240 = -290, its top edge on the drop-down's bottom edge.
    GameObject* list = Rect(kListName, self, 0, -self->sizeDelta.y / 2 - h / 2, w, h);
    auto* canvas = list->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kListSortingOrder;
    list->AddComponent<Image>()->color = listColor;
    GameObject* viewport = Rect("Viewport", &list->transform(), 0, 0, w, h);
    viewport->AddComponent<RectMask2D>();
    // Placed at the viewport's top edge and given a top pivot below, so the first option shows on
    // opening and ScrollRect rests the content against the top.
    GameObject* content = Rect("Content", &viewport->transform(), 0, h / 2, w, all);
    content->transform().pivot = {0.5f, 1};
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->viewport = &viewport->transform();
    scroll->content = &content->transform();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;

    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        // Row centres measured down from the content's top: with itemHeight 96, row 0 is at -48
        // and row 1 at -144.
        float y = -itemHeight * (static_cast<float>(i) + 0.5f);
        GameObject* item = Rect("Item " + std::to_string(i) + ": " + options[i], &content->transform(), 0, y,
                                w - 12, itemHeight - 8);
        auto* face = item->AddComponent<Image>();
        face->color = i == value_ ? selectedColor : itemColor;
        auto* b = item->AddComponent<Button>();
        b->targetGraphic = face;
        b->Bind("Dropdown.Select", i, [this, life = Ref<Component>(this), i] {
            if (!life) return;
            SetValue(i);
            Hide();
        });
        auto* label =
            Rect("Item Label", &item->transform(), 0, 0, w - 48, itemHeight - 8)->AddComponent<Text>();
        label->text = options[i];
        label->fontSize = fontSize;
        label->color = textColor;
        label->raycastTarget = false;
    }
    // Set last, so IsExpanded turns true only once the list is complete.
    list_ = list;
}

void Dropdown::Hide() {
    // Clearing both references makes IsExpanded false at once and a second call harmless, which
    // matters because OnDisable and OnDestroy both come here.
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* o = r->get()) {
            o->SetActive(false);
            Destroy(o);
        }
        *r = nullptr;
    }
}

void Dropdown::Update() {
    GameObject* list = list_.get();
    GameObject* blocker = blocker_.get();
    if (!list || !blocker) return;
    auto* lc = list->GetComponent<Canvas>();
    auto* bc = blocker->GetComponent<Canvas>();
    if (!lc || !bc) return;
    bc->sortingLayerName = lc->sortingLayerName;
    bc->sortingOrder = lc->sortingOrder - 1;
}

}  // namespace engine
