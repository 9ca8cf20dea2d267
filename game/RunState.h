#pragma once
// The state a run keeps in statics across play scenes, put back in one place: what a restart puts
// back for a fresh game, and what a fresh run of the program starts with. The game's restart
// paths, the test fixtures and the benchmarks all call these; a new static joins them here.
struct RunState {
    // The flags one game shares across its scene's components (controll_game's gameould, okok,
    // checkPause and checkViewQChelp; run_obj's checkbutton, checkHelp and checkHelpDownAll):
    // every path that loads the play scene again for a fresh game.
    static void NewGame();
    // Everything else a run keeps, besides: the developer keys and test hooks, the daily
    // calendar's read of the day file, the services' singletons, their banner timing and the
    // bridge's and the promotion's events. A world built afresh (a test, a benchmark) starts here.
    static void NewRun();
};
