/*
 * Fixes only the prefix; the base keeps a reference, so the stream must outlive the logger.
 */
#include "LogController/LogControllerError.h"

LogControllerError::LogControllerError(std::ostream& outStream)
    : LogController(outStream, "[Error]")
{
}
