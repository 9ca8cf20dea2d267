#pragma once
// What a script's dump shows of the services.
#include <nlohmann/json_fwd.hpp>

namespace pellux::app::probe {
// countryCode, applied, source, the banner/inter/reward lists as tokens, native, opened, shares,
// inFlight. Null members when the services are not up.
nlohmann::ordered_json ServicesState();
}  // namespace pellux::app::probe
