#pragma once
// Asset packages as the browser brings them, in a test: the folders named missing are not on
// disk until their package is delivered, and each delivery is taken by the next frame.
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/AssetPacks.h"

namespace testsupport {

class FakePackSource : public engine::AssetPacks::Source {
  public:
    explicit FakePackSource(std::set<std::string> missing) : missing_(std::move(missing)) {
        engine::AssetPacks::SetSourceForTests(this);
    }
    ~FakePackSource() override { engine::AssetPacks::SetSourceForTests(nullptr); }

    bool Present(const std::string& folder) override { return missing_.count(folder) == 0; }
    void Start(const std::string& folder) override { started.push_back(folder); }
    bool Take(Finished& f) override {
        if (finished_.empty()) return false;
        f = finished_.front();
        finished_.pop_front();
        return true;
    }

    void Deliver(const std::string& folder, std::string bytes) {
        finished_.push_back({folder, true, std::move(bytes), ""});
    }
    void Fail(const std::string& folder, std::string error) {
        finished_.push_back({folder, false, "", std::move(error)});
    }

    // A package of these files, as web/packs/make-asset-pack.mjs writes one.
    static std::string Pack(const std::vector<std::pair<std::string, std::string>>& files) {
        std::string out = "PLXPACK1";
        auto u32 = [&out](size_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        u32(files.size());
        for (const auto& [name, body] : files) {
            u32(name.size());
            out += name;
            u32(body.size());
        }
        for (const auto& file : files) out += file.second;
        return out;
    }

    std::vector<std::string> started;

  private:
    std::set<std::string> missing_;
    std::deque<Finished> finished_;
};

}  // namespace testsupport
