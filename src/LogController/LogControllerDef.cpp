#include "LogController/LogControllerDef.h"

#include <new>

namespace {

// Room for one logger. Its constructor is constexpr, so the room exists before any code
// runs and the references below are fixed at load time; the logger itself is built in it by
// the first LogControllerDefInit.
template <class Logger>
union LoggerSlot {
    constexpr LoggerSlot() : unused() {}
    ~LoggerSlot() {}
    char unused;
    Logger logger;
};

LoggerSlot<LogControllerError> errorSlot;
LoggerSlot<LogController> warningSlot;
LoggerSlot<LogController> consolSlot;
LoggerSlot<LogController> testSlot;
unsigned int initCount = 0;

} // namespace

const LogControllerError& logErrorConsol = errorSlot.logger;
const LogController& logWarningConsol = warningSlot.logger;
const LogController& logConsol = consolSlot.logger;
const LogController& logConsolTest = testSlot.logger;

LogControllerDefInit::LogControllerDefInit()
{
    if (initCount++ != 0) {
        return;
    }
    new (&errorSlot.logger) LogControllerError(std::cerr);
    new (&warningSlot.logger) LogController(std::cout, "[Warning]");
    new (&consolSlot.logger) LogController(std::cout, "");
    new (&testSlot.logger) LogController(std::cout, "[Test]");
}

LogControllerDefInit::~LogControllerDefInit()
{
    if (--initCount != 0) {
        return;
    }
    testSlot.logger.~LogController();
    consolSlot.logger.~LogController();
    warningSlot.logger.~LogController();
    errorSlot.logger.~LogControllerError();
}
