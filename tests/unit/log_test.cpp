/*
 * Checks the text that the loggers build and write: a time stamp, an optional prefix, the message
 * and an optional second part. The time source is static state shared by the loggers, so the
 * Logger fixture swaps in pinnedClock around each of its tests, and a test sets pinnedInstant
 * before asking for a line. That makes exact comparison possible. The LoggerClock tests run
 * without the fixture and read the real time, so they check only the shape of the stamp.
 */
#include <cstddef>
#include <ctime>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogController/LogController.h"
#include "LogController/LogControllerDef.h"
#include "LogController/LogControllerError.h"
#include "Vecteur/Vecteur2D.h"

namespace {

// Built while this file's globals are built, before main: the loggers must be ready then.
const std::string lineSeenAtStartUp = logWarningConsol.getLogMessage("boot");

// Not reset between tests, so a test that compares stamps must set it first.
std::time_t pinnedInstant = 0;

// "hh:mm:ss" with an hour below 24 and minutes and seconds below 60.
bool isTimeStamp(const std::string& text)
{
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') {
        return false;
    }
    for (std::size_t i : {0, 1, 3, 4, 6, 7}) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    // The digits are already checked, so stoi cannot throw. A tens digit below 6 is enough to keep
    // minutes and seconds at 59 or less, while the hour needs its full value: "23" passes, "24"
    // does not.
    return std::stoi(text.substr(0, 2)) < 24 && text[3] < '6' && text[6] < '6';
}

std::time_t pinnedClock()
{
    return pinnedInstant;
}

class Logger : public ::testing::Test {
protected:
    // setTimeSource returns the source it replaces; keeping it lets TearDown undo the swap, so
    // later tests do not inherit the pinned clock.
    void SetUp() override { previousSource = LogController::setTimeSource(&pinnedClock); }
    void TearDown() override { LogController::setTimeSource(previousSource); }

    // Seconds since the epoch for a UTC time of day on 14 November 2023.
    static std::time_t utc(int hour, int minute, int second)
    {
        return 1699920000 + hour * 3600 + minute * 60 + second;
    }

private:
    LogController::TimeSource previousSource = nullptr;
};

TEST_F(Logger, TimeIsOneHourAheadOfUtcWithTwoDigitsPerField)
{
    struct Case {
        std::time_t instant;
        const char* stamp;
    };
    // 23:30:00 UTC plus one hour passes midnight and must give 00:30:00, not 24:30:00; 22:59:59
    // gives the last second before that wrap. 08:07:03 needs a leading zero in each field.
    const std::vector<Case> cases = {
        {0, "01:00:00"},
        {utc(23, 30, 0), "00:30:00"},
        {utc(8, 7, 3), "09:07:03"},
        {utc(13, 5, 9), "14:05:09"},
        {utc(22, 59, 59), "23:59:59"},
        {utc(10, 10, 10), "11:10:10"},
    };
    LogController logger(std::cout, "");
    for (const Case& c : cases) {
        pinnedInstant = c.instant;
        EXPECT_EQ(logger.getLogMessage("m"), std::string(c.stamp) + " m") << c.instant;
    }
}

TEST_F(Logger, PrefixGoesBetweenTimeAndMessage)
{
    pinnedInstant = utc(13, 5, 9);
    std::ostringstream sink;
    EXPECT_EQ(LogController(sink, "[Warning]").getLogMessage("Disk"), "14:05:09 [Warning] Disk");
    EXPECT_EQ(LogController(sink, "").getLogMessage("Disk"), "14:05:09 Disk");
    EXPECT_EQ(LogControllerError(sink).getLogMessage("Disk"), "14:05:09 [Error] Disk");
    // Any streamable message, in its default text form.
    EXPECT_EQ(LogController(sink, "").getLogMessage(2.50), "14:05:09 2.5");
    EXPECT_EQ(LogController(sink, "").getLogMessage(Vecteur2D(3, 4)), "14:05:09 3 4");
    // getLogMessage only builds the text; none of the calls above may write to the stream.
    EXPECT_EQ(sink.str(), "");
}

TEST_F(Logger, LogWritesOneLineWithOptionalSecondPart)
{
    pinnedInstant = utc(8, 7, 3);
    std::ostringstream sink;
    const LogController logger(sink, "[P]");
    logger.log("first");
    // An empty second part must leave no trailing space after the message.
    logger.log("second", std::string(""));
    logger.log("third", "detail");
    logger.log(42, 1.5);
    EXPECT_EQ(sink.str(),
              "09:07:03 [P] first\n"
              "09:07:03 [P] second\n"
              "09:07:03 [P] third detail\n"
              "09:07:03 [P] 42 1.5\n");
}

// Counts the flushes that reach it.
class SyncCounter : public std::stringbuf {
public:
    int syncs = 0;

protected:
    // Flushing an ostream reaches its buffer through sync(), so counting here reveals flushes that
    // the buffer's text would not show.
    int sync() override
    {
        ++syncs;
        return std::stringbuf::sync();
    }
};

TEST_F(Logger, EveryLineIsFlushed)
{
    SyncCounter buffer;
    std::ostream stream(&buffer);
    const LogController logger(stream, "");
    logger.log("a");
    EXPECT_EQ(buffer.syncs, 1);
    logger.log("b", "c");
    EXPECT_EQ(buffer.syncs, 2);
}

TEST_F(Logger, GlobalLoggersWriteToTheirConsoleStream)
{
    pinnedInstant = utc(13, 5, 9);
    struct Case {
        // A reference, so the global logger itself is exercised.
        const LogController& logger;
        bool toError;
        const char* line;
    };
    const std::vector<Case> cases = {
        {logErrorConsol, true, "14:05:09 [Error] m\n"},
        {logWarningConsol, false, "14:05:09 [Warning] m\n"},
        {logConsol, false, "14:05:09 m\n"},
        {logConsolTest, false, "14:05:09 [Test] m\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        // The global loggers are bound to the console streams, so their output is captured by
        // swapping the buffers underneath. Both are put back before the expectations, so that
        // failure reports reach the console and neither stream keeps a pointer to a destroyed
        // local buffer.
        std::streambuf* previousOut = std::cout.rdbuf(out.rdbuf());
        std::streambuf* previousErr = std::cerr.rdbuf(err.rdbuf());
        c.logger.log("m");
        std::cout.rdbuf(previousOut);
        std::cerr.rdbuf(previousErr);
        EXPECT_EQ((c.toError ? err : out).str(), c.line);
        // The other console stream must stay empty.
        EXPECT_EQ((c.toError ? out : err).str(), "");
    }
}

TEST(LoggerClock, NullSourceBringsBackTheCalendarClock)
{
    const LogController::TimeSource previous = LogController::setTimeSource(&pinnedClock);
    // The return value shows that the pinned clock was installed until this call.
    EXPECT_EQ(LogController::setTimeSource(nullptr), &pinnedClock);
    std::ostringstream sink;
    const std::string line = LogController(sink, "").getLogMessage("m");
    EXPECT_TRUE(isTimeStamp(line.substr(0, 8))) << line;
    EXPECT_EQ(line.substr(8), " m");
    LogController::setTimeSource(previous);
}

TEST(LoggerClock, GlobalLoggersAreReadyForOtherFilesGlobals)
{
    // The line was built before any fixture pinned the clock, so its exact time is unknown.
    EXPECT_TRUE(isTimeStamp(lineSeenAtStartUp.substr(0, 8))) << lineSeenAtStartUp;
    EXPECT_EQ(lineSeenAtStartUp.substr(8), " [Warning] boot");
}

} // namespace
