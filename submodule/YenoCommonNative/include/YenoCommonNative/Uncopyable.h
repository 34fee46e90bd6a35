#pragma once

namespace YenoCommonNative {

// Base of the classes that own a device or a connection.
class Uncopyable
{
public:
    Uncopyable() = default;
    virtual ~Uncopyable() = default;
    Uncopyable(const Uncopyable&) = delete;
    Uncopyable& operator=(const Uncopyable&) = delete;
};

} // namespace YenoCommonNative
