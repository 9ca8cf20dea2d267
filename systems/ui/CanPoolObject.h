#pragma once
// Base of components whose object knows how to hand itself back to its pool.
#include "engine/core/Component.h"
#include "systems/ui/PoolType.h"

class CanPoolObject : public engine::Component {
  public:
    CanPoolObject();

    PoolType poolType = PoolType::scripts;

    // Hands this object back through PoolsControll::Repool; also bound to animation events.
    void RePool();

    void OnBecameInvisible() override;
    std::string TypeName() const override { return "CanPoolObject"; }
};
