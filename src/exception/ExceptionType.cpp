/*
 * Takes its texts by value and moves them into place; the getters return copies, so callers cannot
 * alter the stored kind through them.
 */
#include "exception/ExceptionType.h"

#include <utility>

ExceptionType::ExceptionType(unsigned int exceptionNumberPara, std::string descriptionPara,
                             std::string namePara)
    : exceptionNumber(exceptionNumberPara),
      description(std::move(descriptionPara)),
      name(std::move(namePara))
{
}

unsigned int ExceptionType::getExceptionNumber() const
{
    return exceptionNumber;
}

std::string ExceptionType::getDescription() const
{
    return description;
}

std::string ExceptionType::getName() const
{
    return name;
}
