#pragma once

#include "com/Guid.h"
#include "com/HResult.h"

// The four functions a server library exports, and nothing else. A server
// defines them with ZOR_SERVER_EXPORT; hosts look them up by name.
#define ZOR_SERVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace zor::com {

using DllGetClassObjectFn = HRESULT (*)(const GUID& clsid, const GUID& iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

} // namespace zor::com
