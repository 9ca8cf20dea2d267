#pragma once
#include "app/Options.h"

namespace pellux::app {
// Where the services fetch from in this run: --services-url points both documents at one base; a
// headless run without it fetches nothing and opens no page (it records the address instead).
void ApplyServicesOptions(const Options& opts);
}  // namespace pellux::app
