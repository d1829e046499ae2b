/*
 * Keeps where an error was raised and its kind, and turns them into one line of text.
 * getExceptionText is the single source of that wording: getPrintText returns it and both
 * consolErr forms send it to logErrorConsol. The function name is stored but does not appear in
 * the text.
 */
#include "exception/exception.h"

#include <sstream>
#include <utility>

#include "utility/utility.h"

Exception::Exception(int linePara, std::string fileNamePara, std::string functionNamePara,
                     ExceptionType exceptionTypePara, std::string additionalStringPara)
    : line(linePara),
      fileName(std::move(fileNamePara)),
      functionName(std::move(functionNamePara)),
      exceptionType(std::move(exceptionTypePara)),
      additionalString(std::move(additionalStringPara))
{
}

// Delegates with an empty extra text, which getExceptionText takes as none and leaves out.
Exception::Exception(int linePara, std::string fileNamePara, std::string functionNamePara,
                     ExceptionType exceptionTypePara)
    : Exception(linePara, std::move(fileNamePara), std::move(functionNamePara),
                std::move(exceptionTypePara), std::string())
{
}

std::string Exception::getExceptionText() const
{
    std::ostringstream text;
    text << "Exception " << exceptionType.getExceptionNumber() << ". in " << fileName
         << " at line " << line << " : " << exceptionType.getDescription();
    if (!additionalString.empty()) {
        text << ". With additional string : " << additionalString;
    }
    return text.str();
}

std::string Exception::getPrintText() const
{
    return getExceptionText();
}

ExceptionType Exception::getExceptionType() const
{
    return exceptionType;
}

int Exception::getLine() const
{
    return line;
}

std::string Exception::getFileName() const
{
    return fileName;
}

std::string Exception::getFunctionName() const
{
    return functionName;
}

std::string Exception::getAdditionalString() const
{
    return additionalString;
}

void Exception::consolErr() const
{
    logErrorConsol.log(getExceptionText());
}

void Exception::consolErr(const int& lineCatch, const std::string& file) const
{
    logErrorConsol.log("Exception catch @ line " + toString(lineCatch) + " in file " + file +
                       " : " + getExceptionText());
}
