#include "engine/core/Object.h"

namespace engine {
namespace {
int64_t nextId = 1;
const char kAlive = 1;
}  // namespace

// The token owns nothing; only its control block matters to the weak references.
Object::Object() : life_(&kAlive, [](const char*) {}), id_(nextId++) {}
Object::Object(std::shared_ptr<const char> sharedLife) : life_(std::move(sharedLife)), id_(nextId++) {}

}  // namespace engine
