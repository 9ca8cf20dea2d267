#pragma once
// What an OpenGL renderer would draw with on this display, asked by a child process so that a
// software rasteriser's libraries (llvmpipe's LLVM alone is 45 MB resident) never load into the
// game: a machine without a GPU draws with SDL's software renderer anyway. Start() forks, so call
// it before SDL or any thread starts; Answer() waits for the child.
#include <optional>
#include <string>

namespace engine {

class GlProbe {
  public:
    static void Start();
    // The GL_RENDERER string of the display's OpenGL (GLX); nothing when there is none, or when
    // the probe did not run or answer in time (the caller then makes its renderer as it would
    // have without the probe).
    static std::optional<std::string> Answer(int timeoutMs);
};

}  // namespace engine
