#pragma once
// The daily calendar's record of the last day change, read from the day file at launch.
// (The calendar panel itself arrives with the daily reward.)
#include "engine/os/LocalClock.h"

class controllDaily {
public:
    static inline engine::DateTime time_Day{};  // the zero date until a read succeeds
    static inline bool hasFile = false;
};
