#ifndef LOGCONTROLLER_LOGCONTROLLER_H
#define LOGCONTROLLER_LOGCONTROLLER_H

#include <ctime>
#include <ostream>
#include <sstream>
#include <string>

#include "utility/utility.h"

// Writes time-stamped lines ("hh:mm:ss [prefix] message") to a stream it does not own.
class LogController {
public:
    // Where the loggers read the current calendar time; tests pin it to fixed instants.
    using TimeSource = std::time_t (*)();

    LogController(std::ostream& outStream, std::string additionalString);
    LogController(const LogController&) = default;
    LogController& operator=(const LogController&) = delete;
    virtual ~LogController();

    // The line for message, without end of line.
    template <class T>
    std::string getLogMessage(const T& message) const
    {
        std::ostringstream line;
        line << timeStamp() << ' ';
        if (!additionalString.empty()) {
            line << additionalString << ' ';
        }
        line << message;
        return line.str();
    }

    template <class T>
    void log(const T& message) const
    {
        log(message, std::string(""));
    }

    // One line: the message, then the second part after one blank unless it is empty. The
    // stream is flushed so that a line is never lost to a crash that follows it.
    template <class T1, class T2>
    void log(const T1& messageFirst, const T2& messageSecond) const
    {
        outStream << getLogMessage(messageFirst);
        const std::string second = toString(messageSecond);
        if (!second.empty()) {
            outStream << ' ' << second;
        }
        outStream << std::endl;
    }

    // Replaces the time source of every logger and returns the previous one; a null source
    // brings back the calendar clock.
    static TimeSource setTimeSource(TimeSource source);

private:
    // The current time, one hour ahead of UTC, as hh:mm:ss.
    static std::string timeStamp();

    std::string additionalString;
    std::ostream& outStream;
};

#endif
