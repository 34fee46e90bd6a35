#include "YenoCommonNative/InitCom.h"

#include <cstdint>

#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Com.h"

namespace YenoCommonNative {
namespace {

constexpr const char* Source = "YenoCommonNative/src/InitCom";

// The InitCom objects alive on this thread.
thread_local std::int32_t comUsers = 0;

} // namespace

InitCom::InitCom()
{
    if (comUsers == 0) {
        const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(result)) {
            ThrowComError(result, Source, "YenoCommonNative::InitCom::InitCom", 45);
        }
    }
    ++comUsers;
}

InitCom::InitCom(const InitCom&)
{
    ++comUsers;
}

InitCom::~InitCom()
{
    if (--comUsers == 0) CoUninitialize();
}

} // namespace YenoCommonNative
