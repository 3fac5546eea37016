#pragma once

namespace Orbvale {

struct HeadlessOptions;

// The verifier: the administrator loop on a headless runtime, against the service at the
// --service-url, with the administrator's key file. It replays runs as fast as it can and
// waits in real time between them. Returns the exit code: 0 when it stopped as asked (--once,
// its verdict delivered), 1 for a key file it cannot use, 4 when --once could not deliver.
int RunAdminVerifier(const HeadlessOptions& options);

}  // namespace Orbvale
