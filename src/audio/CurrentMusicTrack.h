#pragma once

#include <string>

namespace Orbvale {

// The music handed from one scene to the next: which track played, where it was, and whether
// the next start should skip the fade-in. Lives for the process, so that a restarted level goes
// on with its music instead of starting it again.
class CurrentMusicTrack {
public:
    CurrentMusicTrack() = delete;

    // Empty until a track has been asked for.
    static inline std::string CurrentTrackName;
    // Seconds into CurrentTrackName.
    static inline float TrackTime = 0.0f;
    static inline bool SkipFade = false;

    // No track asked for yet, as at start-up.
    static void Reset() {
        CurrentTrackName.clear();
        TrackTime = 0.0f;
        SkipFade = false;
    }
};

}  // namespace Orbvale
