/*
 * Keeps a COM initialisation count and apartment for each thread, and creates the one class served
 * here, the file operation, only on a thread whose count is above zero.
 */
#include "win32/Com.h"
#include "ShellObjects.h"

namespace {

enum class Apartment { None, SingleThreaded, MultiThreaded };

struct ComState
{
    Apartment apartment = Apartment::None;
    unsigned count = 0;
};

thread_local ComState comState;

} // namespace

HRESULT CoInitializeEx(LPVOID, DWORD coInit)
{
    const Apartment wanted =
        (coInit & COINIT_APARTMENTTHREADED) ? Apartment::SingleThreaded : Apartment::MultiThreaded;
    if (comState.count == 0) {
        comState.apartment = wanted;
        comState.count = 1;
        return S_OK;
    }
    // A refused change of apartment is not counted, so it needs no CoUninitialize, while S_FALSE
    // does: two matching calls bring the count to 2 and take two to undo.
    if (comState.apartment != wanted) return RPC_E_CHANGED_MODE;
    ++comState.count;
    return S_FALSE;
}

void CoUninitialize()
{
    if (comState.count == 0) return;
    if (--comState.count == 0) comState.apartment = Apartment::None;
}

bool YenoPlatform::ComInitializedOnThisThread()
{
    return comState.count > 0;
}

HRESULT CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD, REFIID iid, LPVOID* object)
{
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!YenoPlatform::ComInitializedOnThisThread()) return CO_E_NOTINITIALIZED;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    if (!IsEqualGUID(classId, CLSID_FileOperation)) return REGDB_E_CLASSNOTREG;
    IFileOperation* operation = YenoPlatform::NewFileOperation();
    if (operation == nullptr) return E_OUTOFMEMORY;
    const HRESULT result = operation->QueryInterface(iid, object);
    // Drops the creating reference: after success the caller's reference from QueryInterface
    // remains, and after failure none is left behind.
    operation->Release();
    return result;
}

HRESULT OleRun(IUnknown* object)
{
    return object != nullptr ? S_OK : E_INVALIDARG;
}
