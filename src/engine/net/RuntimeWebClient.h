#pragma once

#include "engine/net/WebClient.h"

namespace Engine {

class Runtime;

// The engine's web client: made on first use, kept among the runtime's services and polled at
// the start of every frame (the input phase), so that a routine can simply await a request:
//
//     auto request = RuntimeWebClient(GetRuntime()).Put(url, std::move(bytes), timeout);
//     co_await *request;
//     if (!request->IsNetworkError() && !request->IsHttpError()) use(request->ResponseBody());
//
// A request that completes in a frame's poll resumes its routine in that same frame.
WebClient& RuntimeWebClient(Runtime& runtime);

}  // namespace Engine
