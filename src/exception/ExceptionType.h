#ifndef EXCEPTION_EXCEPTIONTYPE_H
#define EXCEPTION_EXCEPTIONTYPE_H

#include <cstdint>
#include <string>

// One kind of error: a number, a sentence for people and a short identifier.
class ExceptionType {
public:
    ExceptionType(unsigned int exceptionNumber, std::string description, std::string name);
    ExceptionType(const ExceptionType&) = default;
    ExceptionType(ExceptionType&&) = default;
    ExceptionType& operator=(const ExceptionType&) = default;
    ExceptionType& operator=(ExceptionType&&) = default;
    ~ExceptionType() = default;

    unsigned int getExceptionNumber() const;
    std::string getDescription() const;
    std::string getName() const;

private:
    std::uint32_t exceptionNumber;
    std::string description;
    std::string name;
};

#endif
