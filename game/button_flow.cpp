/*
 * Moves a block to the slot it follows and reports its arrival to the controller. Setting isMoving
 * arms a move; Update then closes the distance frame by frame and calls MoveEnd once on arrival.
 * There the block either destroys itself or marks itself settled and tells controll_game. Calls on
 * the controller's instance test it first, since it may be gone. The face is separate: changing id
 * does not redraw it, SetFace does.
 */
#include "game/button_flow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Effects.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/controll_game.h"

using engine::Vector3;

button_flow::button_flow() {
    ENGINE_METHOD(MoveEnd);
    ENGINE_METHOD(runAnim);
    ENGINE_METHOD(runAnim2);
    ENGINE_METHOD(DestroyObFollow);
    ENGINE_METHOD(DestroyThis);
}

void button_flow::Awake() {
    animatorThis = GetComponent<engine::Animator>();
}

void button_flow::Start() {
    floatSpeed = 100;
    velocity = Vector3::zero();
}

void button_flow::Update() {
    engine::GameObject* target = objFlow.get();
    // A gold block, or one whose slot is gone, is not moved here and never reaches MoveEnd from
    // here.
    if (!target || gold) return;
    posTarget = target->transform().position();
    Vector3 here = transform()->position();
    // Only x and y count, so a difference in z cannot hold up the arrival.
    float dx = here.x - posTarget.x, dy = here.y - posTarget.y;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d > 0.05f) {
        float speed = seepcheck ? 10.f : floatSpeed;
        // Until its first landing the block flies straight at constant speed. After that it trails
        // its slot with SmoothDamp, which carries `velocity` from frame to frame.
        if (!checkdichuyen)
            transform()->SetPosition(Vector3::MoveTowards(here, posTarget, speed * engine::Time::deltaTime));
        else
            transform()->SetPosition(
                Vector3::SmoothDamp(here, posTarget, velocity, 0.1f, engine::Time::deltaTime, speed));
    } else if (isMoving) {
        // Cleared before the call, so a move armed during MoveEnd is not wiped out. It also keeps
        // a resting block from reporting again every frame.
        isMoving = false;
        MoveEnd();
    }
}

void button_flow::MoveEnd() {
    // A block sent off to be destroyed ends here, without a call to OnBoxMoveDone.
    if (destroyable) {
        engine::Log::Info("chay vaod ay");
        engine::Destroy(gameObject());
        return;
    }
    // Set before the call, so the controller already finds this block settled.
    checkok = true;
    if (controll_game* game = controll_game::instance.get()) game->OnBoxMoveDone();
    checkdichuyen = true;
    if (trail) trail->emitting = false;
}

void button_flow::runAnim() {
    if (animatorThis) animatorThis->Play("Anim1");
}

void button_flow::runAnim2() {
    if (animatorThis) animatorThis->Play("Anim2");
}

void button_flow::SetId(int val) {
    id = val;
    checkok = true;
}

// checkok stays false until MoveEnd or SetId sets it again.
void button_flow::MoveToPos(engine::GameObject* ob, bool destroy) {
    objFlow = ob;
    isMoving = true;
    destroyable = destroy;
    checkok = false;
}

// With `checkcontroll` true the block moves at 10 instead of floatSpeed. The shorter overload
// leaves that choice and mainObject as they were.
void button_flow::MoveToPos(engine::GameObject* ob, button_flow* main, bool destroy, bool checkcontroll) {
    MoveToPos(ob, destroy);
    mainObject = main;
    seepcheck = checkcontroll;
}

void button_flow::AddNewId(int num) {
    newId = num;
}

// Replaces the count rather than adding to it. At 0 the block takes newId as its value, so
// AddNewId must have run before; otherwise an older newId, or the initial 0, becomes the id.
void button_flow::AddNumEat(int num) {
    numEat = num;
    if (num != 0) return;
    id = newId;
    if (controll_game* game = controll_game::instance.get()) game->ResetRows();
}

// Removes the slot, not the block itself.
void button_flow::DestroyObFollow() {
    engine::GameObject* slot = objFlow.get();
    if (!slot) return;
    // A gold block hanging from the slot moves on first.
    if (controll_game* game = controll_game::instance.get())
        game->RemoveSlot(slot, cot);
    else
        engine::Destroy(slot);
}

engine::GameObject* button_flow::GetPosMove() const {
    return objFlow.get();
}

void button_flow::DestroyThis() {
    engine::Destroy(gameObject());
}

// `addToList` queues the block even when its row is unchanged or it is gold. AddCheckList runs
// before hang changes, so during that call the block still has its old row. isMoving is set in
// either case, so a numbered block already at its slot goes through MoveEnd again on the next
// Update.
void button_flow::SetRow(int val, bool addToList) {
    if (addToList || (val != hang && !gold)) {
        if (controll_game* game = controll_game::instance.get()) game->AddCheckList(this, false);
    }
    hang = val;
    isMoving = true;
}

void button_flow::SetFace(const engine::SpriteRef& sprite, int value) {
    if (faceImage) {
        faceImage->sprite = sprite;
        // White leaves the sprite's own colours as they are; the tile colour is for a block
        // without a sprite.
        faceImage->color = sprite ? engine::Color::white() : FallbackColor(value);
    }
    if (faceLabel) {
        faceLabel->text = ShortValue(value);
        faceLabel->gameObject()->SetActive(!sprite);
    }
}

engine::Color button_flow::FallbackColor(int value) {
    // Twenty steps round the colour wheel, darker for the big values so neighbours differ.
    static const engine::Color kTiles[] = {
        engine::Color::FromBytes(0xEE, 0xE4, 0xDA), engine::Color::FromBytes(0xED, 0xC8, 0x50),
        engine::Color::FromBytes(0xF2, 0x8C, 0x3C), engine::Color::FromBytes(0xE8, 0x5A, 0x4F),
        engine::Color::FromBytes(0xD9, 0x3F, 0x87), engine::Color::FromBytes(0x9B, 0x4D, 0xCA),
        engine::Color::FromBytes(0x4E, 0x6C, 0xEF), engine::Color::FromBytes(0x2C, 0xA6, 0xE0),
        engine::Color::FromBytes(0x1F, 0xBF, 0x9F), engine::Color::FromBytes(0x4C, 0xAF, 0x50),
        engine::Color::FromBytes(0x9C, 0xCC, 0x3D), engine::Color::FromBytes(0xC0, 0xA0, 0x30),
        engine::Color::FromBytes(0xA8, 0x6B, 0x2D), engine::Color::FromBytes(0x8E, 0x3B, 0x2B),
        engine::Color::FromBytes(0x7A, 0x1F, 0x5C), engine::Color::FromBytes(0x4A, 0x23, 0x7A),
        engine::Color::FromBytes(0x1F, 0x3A, 0x7A), engine::Color::FromBytes(0x15, 0x5E, 0x5E),
        engine::Color::FromBytes(0x2B, 0x2B, 0x2B), engine::Color::FromBytes(0xB0, 0x8D, 0x2E),
    };
    // k counts from 1, so 2 takes the first tile and 2^20, handled apart, the last. Anything
    // without a k from 1 to 20 gets the near-black below.
    int k = value == (1 << 20) ? 20 : controll_game::hamnguoc(value);
    if (k < 1 || k > 20) return engine::Color::FromBytes(0x11, 0x11, 0x11);
    return kTiles[k - 1];
}

std::string button_flow::ShortValue(int value) {
    // Tested before the K case, or 2^20 would read "1024K". 8192 is below the K limit and stays in
    // full, while 16384 becomes "16K".
    if (value >= (1 << 20) && value % (1 << 20) == 0) return std::to_string(value >> 20) + "M";
    if (value >= 16384 && value % 1024 == 0) return std::to_string(value >> 10) + "K";
    return std::to_string(value);
}
