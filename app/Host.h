#pragma once
// Brings the engine up around the game (window or offscreen output, sound, preference store,
// resources, systems, scenes) and runs single frames. Shared by the windowed loop, headless runs,
// scripted play and the in-process scenario tests.
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace pellux::app {

class Host {
  public:
    Host() = default;
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Everything but the first scene. False when the program cannot run at all.
    bool Start(const Options& opts);
    // Queues the loading scene; it opens the play scene by itself.
    void LoadFirstScene();
    // One frame of the given length. Draws only when drawing is on and `draw` (a frame caught up
    // behind another is left undrawn), and presents only a frame that changed.
    void Frame(double seconds, bool draw = true);
    // Windowed: applies pending SDL events; false once the player closed the window.
    bool PumpEvents();
    // Windowed: minimised, hidden or without focus, as a phone app in the background: no frames
    // run until the window comes back.
    bool asleep() const { return asleep_; }
    // The window (or the page) went away or came back: the app goes to the background (the board
    // is saved) or comes back. Window events call them; the page calls them from its own events,
    // which come while no frame runs.
    void EnterBackground();
    void LeaveBackground();
    // Blocks until an SDL event arrives or the timeout passes, and applies the events.
    void WaitForEvents(int timeoutMs);
    // SDL events applied so far: the loop sees whether any came since its last frame.
    int64_t eventsHandled() const { return eventsHandled_; }
    // Frames presented to the window so far. With --frame-times every frame's end and whether it
    // presented are kept and written at Quit.
    int64_t framesPresented() const { return framesPresented_; }
    // As a player closing the window: the app goes to the background, then ends.
    void Quit();
    // The output takes a new size (the window was resized): drawn whole at the next frame.
    void ResizeOutput(int width, int height);
    // The window takes a new size in pixels (the page's canvas was laid out anew).
    void ResizeWindow(int width, int height);
    // Renders the current frame (again) and writes it as PNG.
    bool Screenshot(const std::string& path);
    void Shutdown();

    bool headless() const { return opts_.headless; }
    const Options& options() const { return opts_; }
    // Headless runs draw nothing unless asked to (fast scripted play).
    void SetDrawing(bool on) { drawEveryFrame_ = on; }

  private:
    void HandleEvent(const SDL_Event& e);
    bool CreateWindowRenderer();
    void Present(bool sceneChanged);
    // A visible banner gets its own strip at the top and the game's view the rest of the output;
    // true when the strip changed (the scene is to be drawn again in its new place).
    bool ReserveBannerStrip();
    void WriteFrameTimes();
    Options opts_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    bool started_ = false;
    bool sdlUp_ = false;
    bool drawEveryFrame_ = true;
    bool quit_ = false;
    bool asleep_ = false;
    bool audioOpened_ = false;
    bool exposed_ = false;  // the window lost its pixels: present again
    std::string adsShown_;  // what the ad overlay showed at the last present
    int64_t framesPresented_ = 0;
    int64_t eventsHandled_ = 0;
    struct FrameTime {
        uint64_t at;  // SDL performance counter at the end of the frame
        bool presented;
    };
    std::vector<FrameTime> frameTimes_;
};

}  // namespace pellux::app
