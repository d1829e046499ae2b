#ifndef LOGCONTROLLER_LOGCONTROLLERDEF_H
#define LOGCONTROLLER_LOGCONTROLLERDEF_H

// First, so that the standard streams are ready before this file's initialiser below.
#include <iostream>

#include "LogController/LogController.h"
#include "LogController/LogControllerError.h"

// The console loggers. Every file that includes this header gets a LogControllerDefInit
// object ahead of its own globals; the first one to run builds the four loggers, so globals
// of any file may already log while they are built.
extern const LogControllerError& logErrorConsol;
extern const LogController& logWarningConsol;
extern const LogController& logConsol;
extern const LogController& logConsolTest;

// Builds the loggers when the first instance is made and destroys them with the last one.
class LogControllerDefInit {
public:
    LogControllerDefInit();
    ~LogControllerDefInit();
    LogControllerDefInit(const LogControllerDefInit&) = delete;
    LogControllerDefInit& operator=(const LogControllerDefInit&) = delete;
};

static LogControllerDefInit logControllerDefInit;

#endif
