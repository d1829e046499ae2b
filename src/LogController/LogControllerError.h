#ifndef LOGCONTROLLER_LOGCONTROLLERERROR_H
#define LOGCONTROLLER_LOGCONTROLLERERROR_H

#include <ostream>

#include "LogController/LogController.h"

// A logger whose lines are marked "[Error]".
class LogControllerError : public LogController {
public:
    explicit LogControllerError(std::ostream& outStream);
};

#endif
