#pragma once
// Asset folders that may arrive after the program starts. A desktop has every folder on disk. The
// web build's first package holds the shared files and the first theme; each other theme's
// sprites are a package of their own beside the page ("packs/sprite1.pack"), fetched when the
// game asks for that folder and unpacked into it under the resources' root. A package that came is
// also kept with the player's data, and used when a later fetch of it fails (a start offline).
//
// A package: "PLXPACK1", a little-endian u32 count, then per file a u32 name length, the name (a
// plain file name) and a u32 size, then the files' bytes in that order.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetPacks {
  public:
    // true: the folder is here now; false: it could not come (the reason is in the log).
    using Done = std::function<void(bool arrived)>;

    // True when the folder's files are in the file system.
    static bool Ready(const std::string& folder);
    // Brings the folder in. Ready: `done` runs at once. Else its package is fetched (once: later
    // calls wait for the same one) and `done` runs on the main thread in a later frame. A failed
    // fetch is tried afresh by the next call.
    static void Fetch(const std::string& folder, Done done);
    // True while the folder's package is on its way.
    static bool Fetching(const std::string& folder);
    // Packages on their way (they are taken in only as frames run).
    static int InFlight();

    struct File {
        std::string name;
        std::string_view bytes;
    };
    // The files of a package: "" when it reads whole, else what is wrong with it (and `files` is
    // empty). A name that is not a plain file name is refused, so a package writes only into its
    // own folder.
    static std::string Parse(std::string_view pack, std::vector<File>& files);

    // Where packages come from: the platform's (the page's fetch; nothing on a desktop), or a
    // test's.
    class Source {
      public:
        virtual ~Source() = default;
        // The folder is on disk without a package.
        virtual bool Present(const std::string& folder) = 0;
        virtual void Start(const std::string& folder) = 0;
        // A finished fetch, taken once: its folder, and its bytes or (not ok) the error.
        struct Finished {
            std::string folder;
            bool ok = false;
            std::string bytes, error;
        };
        virtual bool Take(Finished& finished) = 0;
    };
    // Null puts the platform's back. Forgets every package brought so far.
    static void SetSourceForTests(Source* source);
};

// The platform's source (AssetPacksDesktop.cpp, AssetPacksWeb.cpp).
AssetPacks::Source& ThePlatformPackSource();

}  // namespace engine
