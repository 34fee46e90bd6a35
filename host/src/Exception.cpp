/*
 * Gives the host's exceptions their message texts, which the base class keeps in UTF-16 and UTF-8.
 */
#include "System/Exception.h"

// Members are initialised in declaration order, so message_ must stay declared before utf8_, which
// reads it because the parameter has been moved from.
System::Exception::Exception(String message)
    : message_(std::move(message)), utf8_(message_.ToUtf8())
{
}

System::ArgumentOutOfRangeException::ArgumentOutOfRangeException()
    : ArgumentException(String(u"Index was out of range. Must be non-negative and less than the "
                               u"size of the collection."))
{
}

System::IndexOutOfRangeException::IndexOutOfRangeException()
    : Exception(String(u"Index was outside the bounds of the array."))
{
}

System::ObjectDisposedException::ObjectDisposedException(String objectName)
    : InvalidOperationException(
          String(u"Cannot access a disposed object. Object name: '" + objectName.Units() + u"'."))
{
}

System::NullReferenceException::NullReferenceException()
    : Exception(String(u"Object reference not set to an instance of an object."))
{
}
