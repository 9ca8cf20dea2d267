#pragma once
// Whether the player's main pointer is a finger (a phone or a tablet, in a browser): what only a
// keyboard player needs (the keys hint) is left out then. A desktop window: never.
namespace engine {
bool TouchFirst();
}  // namespace engine
