#include "LogController/LogController.h"

#include <utility>

namespace {

std::time_t calendarTime()
{
    return std::time(nullptr);
}

// A plain function pointer is constant-initialised, so loggers used by other files' globals
// already have their clock.
LogController::TimeSource timeSource = &calendarTime;

std::string twoDigits(long long value)
{
    std::string text = toString(value);
    if (text.size() == 1) {
        text = "0" + text;
    }
    return text;
}

} // namespace

LogController::LogController(std::ostream& outStreamPara, std::string additionalStringPara)
    : additionalString(std::move(additionalStringPara)), outStream(outStreamPara)
{
}

LogController::~LogController() = default;

LogController::TimeSource LogController::setTimeSource(TimeSource source)
{
    const TimeSource previous = timeSource;
    timeSource = source != nullptr ? source : &calendarTime;
    return previous;
}

std::string LogController::timeStamp()
{
    const long long now = static_cast<long long>(timeSource());
    const long long sec = now % 60;
    const long long minute = (now / 60) % 60;
    // A fixed shift to the home time zone, without daylight saving.
    const long long heure = (now / 3600 + 1) % 24;
    return twoDigits(heure) + ":" + twoDigits(minute) + ":" + twoDigits(sec);
}
