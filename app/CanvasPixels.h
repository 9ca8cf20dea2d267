#pragma once
// How many pixels the page's canvas gets for its place on the page: its CSS size times the
// screen's density, so a dense phone screen gets a picture as sharp as itself. The software
// renderer pays for every pixel of every changed frame, so a very large screen is capped at
// kMaxCanvasPixels, keeping the canvas's shape (the browser scales the rest).
namespace pellux::app {

inline constexpr double kMaxCanvasPixels = 3.2e6;  // a density-3 phone (1170 x 2532) whole

struct CanvasPixels {
    int width = 1;
    int height = 1;
};

CanvasPixels CanvasPixelsFor(double cssWidth, double cssHeight, double density);

}  // namespace pellux::app
