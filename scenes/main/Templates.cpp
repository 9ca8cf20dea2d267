/*
 * Builds the play scene's reusable objects in code: each template pairs a name with a function
 * that assembles a fresh object tree and returns its root. The plain and gold blocks share one
 * builder, and the gold one then changes the face and adds physics. Components that drive a part,
 * such as the block's trail or the impact's ring, get pointers to it while the tree is built.
 * BuildBlockTemplates hands the board's templates to the controller, which keeps only their
 * addresses; the coin is not among them.
 */
#include "scenes/main/Templates.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/physics/Physics2D.h"
#include "engine/render/Effects.h"
#include "engine/render/Resources.h"
#include "game/ImpactBurst.h"
#include "game/button_flow.h"
#include "game/controlStar.h"
#include "game/controll_game.h"
#include "game/point_boxgold.h"
#include "scenes/main/MainSceneParts.h"
#include "systems/progress/CoinJump.h"
#include "systems/ui/Scrpit_Text.h"

namespace pellux::scenes {
using namespace engine;

namespace {

// The look of the templates' effects.
struct EffectsLayout {
    float valueInset = 16;  // the block's number keeps this far inside its face
    int valueFontSize = 58;
    float impactSize = 300;
    int impactSortingOrder = 5;
    float coinSize = 84;
    float coinFlash = 150;
    int coinSortingOrder = 40;  // over everything: coins fly across the panels
};
constexpr EffectsLayout kEffects{};

// Turns {time, scale} pairs into a clip with one key per pair, in the order given. X and Y get the
// same scale and Z stays 1, so a flat sprite keeps its proportions.
AnimationClip ScaleClip(std::initializer_list<std::pair<float, float>> keys) {
    AnimationClip clip;
    for (auto [time, scale] : keys) {
        AnimationClip::Key key;
        key.time = time;
        key.scale = Vector3(scale, scale, 1);
        clip.keys.push_back(key);
    }
    return clip;
}

// Assembles what both kinds of block have in common. The button_flow component comes last because
// it is given pointers to the face, label, trail and sparks made before it.
GameObject* BuildBlock(const char* name) {
    const float size = kBoard.blockSize;
    GameObject* root = GameObject::Create(name);
    root->transform().sizeDelta = {size, size};
    auto* face = root->AddComponent<Image>();
    face->raycastTarget = false;
    // The inset comes off the whole width and height, so 16 leaves a margin of 8 on each side of
    // the centred label.
    Text* label = MakeText("Value", &root->transform(), 0, 0, size - kEffects.valueInset,
                           size - kEffects.valueInset, "", kEffects.valueFontSize, palette::kDark);
    // A new block has no value yet, so its empty label starts hidden.
    label->gameObject()->SetActive(false);
    auto* trail = root->AddComponent<TrailRenderer>();
    trail->time = 0.12f;
    trail->startWidth = 1.1f;
    trail->startColor = Color::white().WithAlpha(0.45f);
    auto* anim = root->AddComponent<Animator>();
    // Eaten: shrinks away under its absorber. Absorbing: a quick pop.
    anim->AddState("Anim1", ScaleClip({{0, 1}, {0.15f, 0.8f}}));
    // Grows to 1.16 in 0.08 s and is back at 1 by 0.22 s, so the absorbing block ends at its
    // normal size. The clip above has no such return: it ends at 0.8.
    anim->AddState("Anim2", ScaleClip({{0, 1}, {0.08f, 1.16f}, {0.22f, 1}}));
    GameObject* sparks = GameObject::Create("effchiden", &root->transform());
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->burstCount = 14;
    ps->lifetime = 0.45f;
    ps->startSpeed = 3.2f;
    ps->startSize = 0.2f;
    ps->startColor = palette::kGold;
    auto* block = root->AddComponent<button_flow>();
    block->faceImage = face;
    block->faceLabel = label;
    block->trail = trail;
    block->effchiden = ps;
    return root;
}

}  // namespace

// The header's extern declaration gives these const objects external linkage; without that include
// they would be private to this file. They have static storage, so the addresses handed out below
// stay valid for the whole run.
const Template kBlockTemplate{"Block", [] { return BuildBlock("Block"); }};

// Starts from the finished common block and changes it in place, so anything added to BuildBlock
// reaches the gold block too.
const Template kGoldTemplate{"Gold Block", [] {
                                 GameObject* root = BuildBlock("Gold Block");
                                 auto* block = root->GetComponent<button_flow>();
                                 block->gold = true;
                                 block->SetFace(Sprite0("Gold Block"), 0);
                                 // The tint is a fallback for missing art. The check reads the
                                 // sprite on the face, so it has to follow SetFace.
                                 if (!block->faceImage->sprite) block->faceImage->color = palette::kGold;
                                 block->trail->emitting = false;
                                 // Held still until it is collected; then it drops.
                                 auto* body = root->AddComponent<Rigidbody2D>();
                                 body->bodyType = Rigidbody2D::BodyType::Kinematic;
                                 auto* box = root->AddComponent<BoxCollider2D>();
                                 // Four units less than the block leaves 2 free on each side, so
                                 // blocks standing edge to edge do not count as overlapping. The
                                 // slot's box uses the same margin.
                                 box->size = {kBoard.blockSize - 4, kBoard.blockSize - 4};
                                 box->isTrigger = true;
                                 root->AddComponent<point_boxgold>();
                                 return root;
                             }};

// A slot has no image: it is a tagged trigger area of block size, carrying its own controlStar.
const Template kSlotTemplate{"Slot", [] {
                                 const float size = kBoard.blockSize;
                                 GameObject* root = GameObject::Create("Slot");
                                 root->tag = "box_vc";
                                 root->transform().sizeDelta = {size, size};
                                 root->AddComponent<controlStar>();
                                 auto* box = root->AddComponent<BoxCollider2D>();
                                 box->size = {size - 4, size - 4};
                                 box->isTrigger = true;
                                 return root;
                             }};

const Template kScoreTextTemplate{"txtIntRUn", [] { return Scrpit_Text::Build("txtIntRUn"); }};

const Template kImpactTemplate{"Impact", [] {
                                   const float size = kEffects.impactSize;
                                   GameObject* root = GameObject::Create("Impact");
                                   // The root is created without a parent and so inherits no
                                   // canvas scale. It applies kCanvasScale itself, which lets the
                                   // sizes below stay in canvas units.
                                   root->transform().localScale =
                                       Vector3(kCanvasScale, kCanvasScale, kCanvasScale);
                                   root->transform().sizeDelta = {size, size};
                                   auto* canvas = root->AddComponent<Canvas>();
                                   canvas->overrideSorting = true;
                                   // With its own sorting order of 5, the impact stays below the
                                   // coins, which use 40.
                                   canvas->sortingOrder = kEffects.impactSortingOrder;
                                   Image* ring = MakeSprite("Ring", &root->transform(), {0, 0, size, size},
                                                            "Glow", palette::kGold.WithAlpha(0.6f));
                                   auto* ps = root->AddComponent<ParticleSystem>();
                                   ps->burstCount = 18;
                                   ps->lifetime = 0.4f;
                                   ps->startSpeed = 4.5f;
                                   ps->startSize = 0.16f;
                                   ps->startColor = Color::white();
                                   // The burst component receives both the particles and the ring,
                                   // so they must exist before this step.
                                   auto* burst = root->AddComponent<ImpactBurst>();
                                   burst->particles = ps;
                                   burst->ring = ring;
                                   return root;
                               }};

const Template kShardTemplate{"Shards", [] {
                                  GameObject* root = GameObject::Create("Shards");
                                  auto* ps = root->AddComponent<ParticleSystem>();
                                  ps->burstCount = 24;
                                  ps->lifetime = 0.8f;
                                  ps->startSpeed = 5;
                                  ps->startSize = 0.14f;
                                  ps->gravity = 9;
                                  ps->startColor = palette::kAmber;
                                  // Nothing else on this object could start the particles, so they
                                  // play as soon as it wakes.
                                  ps->playOnAwake = true;
                                  return root;
                              }};

const Template kCoinTemplate{
    "Coin", [] {
        const float size = kEffects.coinSize;
        GameObject* root = GameObject::Create("Coin");
        root->transform().localScale = Vector3(kCanvasScale, kCanvasScale, kCanvasScale);
        root->transform().sizeDelta = {size, size};
        auto* canvas = root->AddComponent<Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = kEffects.coinSortingOrder;
        Image* body = MakeSprite("Body", &root->transform(), {0, 0, size, size}, "Coin", palette::kGold);
        const float flash = kEffects.coinFlash;
        // The flash hangs under the body rather than the root, so it follows whatever moves or
        // scales the body. It starts inactive.
        MakeSprite("Flash", body->transform(), {0, 0, flash, flash}, "Glow", Color(1, 1, 0.7f, 0.8f))
            ->gameObject()
            ->SetActive(false);
        root->AddComponent<CoinJump>();
        return root;
    }};

// Needs a controller in the scene parts. The texture list is appended to, not replaced, so a
// second call on the same controller would add every theme's entry again.
void BuildBlockTemplates(const MainSceneParts& scene) {
    controll_game* game = scene.game;
    // The merge-particle texture per theme; the block faces come with the theme the controller applies at its
    // start.
    for (int n = 0; n < controll_game::kThemeCount; ++n)
        game->Material_in_game.push_back(Resources::LoadSprite("sprite" + std::to_string(n) + "/Glow"));
    game->blockTemplate = &kBlockTemplate;
    game->goldTemplate = &kGoldTemplate;
    game->slotTemplate = &kSlotTemplate;
    game->txtIntRUn = &kScoreTextTemplate;
    game->impactTemplate = &kImpactTemplate;
    game->shardTemplate = &kShardTemplate;
}

}  // namespace pellux::scenes
