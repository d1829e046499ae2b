#ifndef EXCEPTION_EXCEPTION_H
#define EXCEPTION_EXCEPTION_H

#include <string>

#include "exception/ExceptionType.h"
// consolErr reports through the console loggers; including them here keeps them built
// before the globals of any file that may report an error.
#include "LogController/LogControllerDef.h"

// The error record the game throws by value: where it was raised, its kind and optional
// extra text. Nothing changes after construction.
class Exception {
public:
    Exception(int linePara, std::string fileNamePara, std::string functionNamePara,
              ExceptionType exceptionTypePara, std::string additionalString);
    Exception(int linePara, std::string fileNamePara, std::string functionNamePara,
              ExceptionType exceptionTypePara);

    // "Exception <number>. in <file> at line <line> : <description>", then
    // ". With additional string : <text>" when there is extra text; no end of line.
    std::string getExceptionText() const;
    virtual std::string getPrintText() const;
    ExceptionType getExceptionType() const;

    int getLine() const;
    std::string getFileName() const;
    std::string getFunctionName() const;
    std::string getAdditionalString() const;

    // Writes the text to the error console.
    void consolErr() const;
    // Same, prefixed with where the error was caught.
    void consolErr(const int& line, const std::string& file) const;

private:
    // Not const-qualified so that a thrown record can be moved, but never changed: there are
    // no setters.
    int line;
    std::string fileName;
    std::string functionName;
    ExceptionType exceptionType;
    std::string additionalString;
};

// Throws an Exception of the given kind (and optional extra text) carrying the line, file
// path and function name of the raising statement.
#define RAISE_EXCEPTION(...) throw Exception(__LINE__, __FILE__, __func__, __VA_ARGS__)

#endif
