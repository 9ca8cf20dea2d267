#pragma once
// The transfers behind WebRequests, one transport per platform (curl on a desktop, the page's
// fetch in the browser), over what they share: the completions waiting for the frame's Poll.
// Callers use WebRequests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/WebRequests.h"

namespace engine::web_transport {

class Transport : public EngineSystem {
  public:
    // Starts a request that passed CheckUrl; its answer goes to Finished.
    virtual void Start(WebRequests::Id id, const std::string& url, RequestKind kind, WebRequests::Done done,
                       const Conditions& conditions) = 0;
    // Forgets the running request (its answer never comes).
    virtual void Stop(WebRequests::Id id) = 0;
    virtual void StopAll() = 0;
    // Moves the transfers on; finished ones go to Finished.
    virtual void Advance() = 0;
    // Requests on their way, blocking ones included.
    virtual int Running() const = 0;
    virtual bool WaitIdle(double seconds) = 0;

    WebRequests::Id Get(const std::string& url, RequestKind kind, WebRequests::Done done,
                        const Conditions& conditions);
    void Cancel(WebRequests::Id id);
    void CancelAll();
    // Advance, then the completions that are ready.
    void Poll();

    void OnInput() override { Poll(); }
    void OnWorldReset() override { CancelAll(); }

  protected:
    void Finished(WebRequests::Id id, WebRequests::Done done, WebResponse response);

  private:
    struct Ready {
        WebRequests::Id id;
        WebRequests::Done done;
        WebResponse response;
    };
    std::vector<Ready> ready_;
    WebRequests::Id nextId_ = 1;
    bool registered_ = false;
};

// The platform's transport.
Transport& ThePlatformTransport();

bool StartsWithNoCase(std::string_view s, std::string_view prefix);
// The extra certificate tests trust, or empty.
std::string ExtraCaFile();

}  // namespace engine::web_transport
