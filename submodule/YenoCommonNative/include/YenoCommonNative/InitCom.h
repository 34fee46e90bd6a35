#pragma once

namespace YenoCommonNative {

// Keeps COM initialised on the calling thread (single-threaded apartment)
// while any object of this class lives on it. The objects of one thread
// share one initialisation through a per-thread counter; the first made
// initialises COM, the last destroyed uninitialises it. An object belongs
// to the thread that made it.
class InitCom
{
public:
    // Throws YenoRuntimeException code 13 when COM cannot be initialised,
    // also when the thread already runs a multithreaded apartment.
    InitCom();
    InitCom(const InitCom& other);
    InitCom& operator=(const InitCom&) = default;
    ~InitCom();
};

} // namespace YenoCommonNative
