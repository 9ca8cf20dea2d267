#pragma once
// A thin user of the social network SDK: initialisation (or the activation event) when created,
// and login and link sharing that the scene may bind to controls.
#include "engine/core/Component.h"
#include "platform/services/SocialNetwork.h"

namespace Pellux::Services {

class FacebookController : public engine::Component {
  public:
    static constexpr const char* kShareTitle = "Pellux Page messeage";
    static constexpr const char* kShareDescription = "Here a link to website";

    void Awake() override;
    void Update() override;

    void Login();
    void OnLogin(const platform::social::LoginResult& result);
    void Share();
    void OnShare(const platform::social::ShareResult& result);
};

}  // namespace Pellux::Services
