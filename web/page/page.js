// The page around the game's WebAssembly program: gives it the whole viewport, turns the address's
// query into the program's options, starts the sound at the first touch or click, and offers
// window.pellux to tests and developers.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  // The canvas fills the viewport; the program gives it the viewport's size times the screen's
  // density in pixels (sharp on a dense screen), fits its 9:16 play area inside and paints the
  // theme's background around it.
  // ?seed=N&now=YYYY-MM-DDTHH:MM:SS&services-url=BASE&developer, as the program's own options.
  function programArguments() {
    const query = new URLSearchParams(window.location.search);
    const args = [];
    for (const name of ["seed", "now", "services-url"]) {
      const value = query.get(name);
      if (value !== null) args.push("--" + name, value);
    }
    if (query.has("developer") && query.get("developer") !== "0") args.push("--developer");
    return args;
  }

  function fail(text) {
    status.className = "failed";
    status.textContent = "The game stopped.\n" + text;
  }

  // Browsers keep sound off until the first gesture; the program may open its device later, so
  // every gesture tries until the sound runs.
  function unlockSound() {
    const sdl = window.Module && Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state !== "running") context.resume();
    if (context && context.state === "running") {
      for (const type of ["pointerdown", "touchend", "keydown"]) window.removeEventListener(type, unlockSound, true);
    }
  }
  for (const type of ["pointerdown", "touchend", "keydown"]) window.addEventListener(type, unlockSound, true);
  // No page scrolling or zooming under a finger.
  document.addEventListener("touchmove", (e) => e.preventDefault(), { passive: false });

  let started = false;
  window.Module = {
    canvas,
    arguments: programArguments(),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (!started) status.textContent = text ? "Loading…" : status.textContent; },
    // The program and its first package are in (the web benchmark reads these marks).
    onRuntimeInitialized: () => {
      performance.mark("pellux:runtime");
      started = true;
      status.textContent = "";
    },
    onAbort: (what) => fail(String(what)),
  };
  window.addEventListener("error", (e) => { if (!started) fail(e.message || "the program could not be loaded"); });

  // For tests and developers; real input stays real (mouse and touch reach the canvas).
  function call(name, returns, types, args) {
    if (!started) return null;
    return Module.ccall(name, returns, types, args);
  }
  window.pellux = {
    // True once the play scene's first frame is drawn.
    get ready() { return started && call("pellux_ready", "number", [], []) === 1; },
    // The same JSON text as the script's dump and dump-prefs.
    dump: () => call("pellux_dump", "string", [], []),
    dumpPrefs: () => call("pellux_dump_prefs", "string", [], []),
    // Presses the button bound to the handler in the next frame; false when there is none.
    click: (handler, arg) => call("pellux_click", "number", ["string", "number", "number"],
      [String(handler), arg === undefined ? 0 : Number(arg), arg === undefined ? 0 : 1]) === 1,
  };
})();
