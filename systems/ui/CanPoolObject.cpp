/*
 * Returns its object to the pool on request, or on turning invisible when poolType is hidden.
 */
#include "systems/ui/CanPoolObject.h"

#include "systems/ui/PoolsControll.h"

CanPoolObject::CanPoolObject() {
    ENGINE_METHOD(RePool);
}

void CanPoolObject::RePool() {
    PoolsControll::Repool(gameObject());
}

void CanPoolObject::OnBecameInvisible() {
    if (poolType == PoolType::hidden) PoolsControll::Repool(gameObject());
}
