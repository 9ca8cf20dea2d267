// A desktop reads every asset folder from disk: nothing is ever fetched.
#include "engine/net/AssetPacks.h"

namespace engine {
namespace {
class OnDisk : public AssetPacks::Source {
  public:
    bool Present(const std::string&) override { return true; }
    void Start(const std::string&) override {}
    bool Take(Finished&) override { return false; }
};
}  // namespace

AssetPacks::Source& ThePlatformPackSource() {
    static OnDisk source;
    return source;
}

}  // namespace engine
