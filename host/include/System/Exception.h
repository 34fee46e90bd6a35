// System.Exception and the few runtime exceptions that the classes raise.
#pragma once

#include "YenoHost/Export.h"

#include <exception>
#include <string>

#include "System/Object.h"
#include "System/String.h"

namespace System {

// System.Exception: the host's exception, with its Message.
class YENO_API Exception : public Object, public std::exception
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
class YENO_API ArgumentException : public Exception
{
public:
    using Exception::Exception;
};

// System.ArgumentOutOfRangeException: an index past a list.
class YENO_API ArgumentOutOfRangeException : public ArgumentException
{
public:
    ArgumentOutOfRangeException();
};

// System.IndexOutOfRangeException: an index past an array.
class YENO_API IndexOutOfRangeException : public Exception
{
public:
    IndexOutOfRangeException();
};

// System.InvalidOperationException.
class YENO_API InvalidOperationException : public Exception
{
public:
    using Exception::Exception;
};

// System.NullReferenceException: a member reached through a null handle.
class YENO_API NullReferenceException : public Exception
{
public:
    NullReferenceException();
};

// System.ObjectDisposedException: a call on an object after its Dispose.
class YENO_API ObjectDisposedException : public InvalidOperationException
{
public:
    explicit ObjectDisposedException(String objectName);
};

} // namespace System
