#pragma once
// How many heaps the C library keeps for the program's threads.

namespace engine {

// Called first thing, before any thread starts. glibc gives threads that allocate at once heaps
// of their own (up to eight per core): the sprite decoders' pixel buffers, freed on the main
// thread, went back to the heaps of the workers that made them and stayed resident there
// (1.8 MB of a 60-second game's 81 MB peak). Two heaps serve the main thread and the workers;
// the browser has one heap anyway.
void LimitHeapArenas();

}  // namespace engine
