#include "systems/ui/controll_Map.h"

#include "engine/core/GameObject.h"

void controll_Map::Awake() {
    if (!ClaimInstance()) return;
    selectmap();
}

void controll_Map::selectmap() {
    for (int i = 0; i < static_cast<int>(lookMap.size()); ++i)
        if (i <= Mapmo && lookMap[i]) lookMap[i]->SetActive(false);
}

// "selectMap" is the daily calendar's day in this game: a pick only shows that map, so that
// choosing one can never move the calendar's week.
void controll_Map::contollSelect(int map) {
    if (Mapmo < map) return;
    idSelectmap = map;
    if (onPicked) onPicked(map);
}
