#include "engine/render/LiveTexture.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<LiveTexture*>& All() {
    static auto* all = new std::vector<LiveTexture*>;
    return *all;
}
}  // namespace

LiveTexture::LiveTexture() {
    All().push_back(this);
}
LiveTexture::~LiveTexture() {
    std::erase(All(), this);
}

void LiveTexture::ReleaseTextures(SDL_Renderer* r) {
    for (LiveTexture* t : All()) t->Release(r);
}

}  // namespace engine
