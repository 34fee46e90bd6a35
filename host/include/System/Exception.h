// System.Exception and the few runtime exceptions that the classes raise.
#pragma once

#include <exception>
#include <string>

#include "System/Object.h"
#include "System/String.h"

namespace System {

// System.Exception: the host's exception, with its Message.
class Exception : public Object, public std::exception
{
public:
    explicit Exception(String message);
    const String& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    String message_;
    std::string utf8_;
};

// System.ArgumentException.
class ArgumentException : public Exception
{
public:
    using Exception::Exception;
};

// System.ArgumentOutOfRangeException: an index past a list.
class ArgumentOutOfRangeException : public ArgumentException
{
public:
    ArgumentOutOfRangeException();
};

// System.IndexOutOfRangeException: an index past an array.
class IndexOutOfRangeException : public Exception
{
public:
    IndexOutOfRangeException();
};

// System.InvalidOperationException.
class InvalidOperationException : public Exception
{
public:
    using Exception::Exception;
};

// System.NullReferenceException: a member reached through a null handle.
class NullReferenceException : public Exception
{
public:
    NullReferenceException();
};

// System.ObjectDisposedException: a call on an object after its Dispose.
class ObjectDisposedException : public InvalidOperationException
{
public:
    explicit ObjectDisposedException(String objectName);
};

} // namespace System
