/*
 * Keeps one process-wide list of live textures, joined on construction and left on destruction, so
 * that a single call can make each of them release its share of a renderer.
 */
#include "engine/render/LiveTexture.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
std::vector<LiveTexture*>& All() {
    static auto* all = new std::vector<LiveTexture*>;
    return *all;
}
uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

LiveTexture::LiveTexture() : serial_(NextSerial()) {
    All().push_back(this);
}
LiveTexture::~LiveTexture() {
    std::erase(All(), this);
}

void LiveTexture::ReleaseTextures(SDL_Renderer* r) {
    for (LiveTexture* t : All()) t->Release(r);
}

}  // namespace engine
