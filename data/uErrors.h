#pragma once

#include <QString>

#include <stdexcept>

// A failure the user should read about; for the database, the message is the driver's own.
class EDrawscopeError : public std::runtime_error
{
public:
    explicit EDrawscopeError(const QString& AMessage);
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

class EDatabaseError : public EDrawscopeError
{
public:
    using EDrawscopeError::EDrawscopeError;
};

// A text that is not a number list.
class EConvertError : public EDrawscopeError
{
public:
    using EDrawscopeError::EDrawscopeError;
};
