#include "AudioSceneTest.h"
#include "audio/CurrentMusicTrack.h"
#include "audio/MusicPlayer.h"
#include "engine/core/ComponentRegistry.h"

#include <string>
#include <vector>

namespace Orbvale::Testing {
namespace {

// Starts a level's music before its first frame as the countdown does: the fade is not
// skipped, and the level's track is asked for at its start time.
class CountdownMusic : public Engine::Component {
public:
    std::string track;
    float startTime = 0.0f;

    void Start() override {
        CurrentMusicTrack::SkipFade = false;
        GetScene().FindObjectOfType<MusicPlayer>()->PlayTrack(track, startTime);
    }
};

// Three looping tracks and the player over them; `thirdSource` names the third control's source.
std::vector<std::string> MusicObjects(const std::string& thirdSource = "Track3") {
    return {SourceObject("Track1", "Music/MusicLevel1.ogg", 1.0f, true),
            SourceObject("Track2", "Music/MusicLevel2.ogg", 1.0f, true),
            SourceObject("Track3", "Music/MusicLevel3.ogg", 1.0f, true),
            R"({"name": "Music", "components": [{"type": "MusicPlayer"},
                {"type": "AudioControl", "sound": "Track1", "audioType": "Music"},
                {"type": "AudioControl", "sound": "Track2", "audioType": "Music"},
                {"type": "AudioControl", "audioType": "Music", "sound": ")" +
                thirdSource + "\"}]}"};
}

class MusicPlayerTest : public AudioSceneTest {
protected:
    MusicPlayerTest() {
        runtime.GetRegistry()
            .Add<CountdownMusic>("CountdownMusic")
            .Field("track", &CountdownMusic::track)
            .Field("startTime", &CountdownMusic::startTime);
    }

    // A level scene whose countdown asks for `track` at `startTime`.
    void WriteLevel(const std::string& name, const std::string& track, float startTime) {
        std::vector<std::string> objects = MusicObjects();
        objects.push_back(R"({"name": "Session", "components": [{"type": "CountdownMusic",
            "track": ")" + track +
                          R"(", "startTime": )" + std::to_string(startTime) + "}]}");
        LoadScene(name, objects);
    }
    // Loads a scene through the frame loop, as the game's restart and level change do, and
    // runs the new scene's first frame, where its countdown asks for the music.
    void Reload(const std::string& name) {
        runtime.LoadScene(name);
        RunFrames(2);
        ASSERT_EQ(runtime.GetActiveScene().GetName(), name);
    }
    MusicPlayer& Player() { return Find<MusicPlayer>("Music"); }
    AudioControl& Current() {
        AudioControl* track = Player().GetCurrentTrack();
        if (!track) throw std::runtime_error("no track selected");
        return *track;
    }
};

TEST_F(MusicPlayerTest, ARestartContinuesTheMusicAndAnotherLevelStartsItsOwn) {
    WriteLevel("Level1", "MusicLevel1", 2.0f);
    WriteLevel("Level2", "MusicLevel2", 4.0f);
    runtime.LoadSceneNow("Level1");
    RunSeconds(20.0);
    EXPECT_EQ(Current().GetTrackName(), "MusicLevel1");
    EXPECT_NEAR(Current().GetTrackTimeFrame(), 22.0f, 0.05f);

    // A fall or the restart button: the position is kept and the level loads again.
    Player().SaveCurrentTime(true);
    const float kept = CurrentMusicTrack::TrackTime;
    Reload("Level1");
    RunFrames(1);
    EXPECT_EQ(Current().GetState(), AudioState::FadingIn);
    EXPECT_NEAR(Current().GetTrackTimeFrame(), kept, 0.05f);
    RunSeconds(3.1);
    EXPECT_EQ(Current().GetState(), AudioState::Playing);
    EXPECT_FLOAT_EQ(Current().GetBaseVolume(), 1.0f);
    EXPECT_NEAR(Current().GetTrackTimeFrame(), kept + 3.1f, 0.05f);

    Player().SaveCurrentTime(true);
    Reload("Level2");
    EXPECT_EQ(Current().GetTrackName(), "MusicLevel2");
    EXPECT_NEAR(Current().GetTrackTimeFrame(), 4.0f, 0.05f);
    EXPECT_EQ(CurrentMusicTrack::CurrentTrackName, "MusicLevel2");
    EXPECT_EQ(CurrentMusicTrack::TrackTime, 4.0f);
}

TEST_F(MusicPlayerTest, TheFinishFadesOutAndARestartGoesOnFromWhereTheFadeBegan) {
    WriteLevel("Level1", "MusicLevel1", 0.0f);
    runtime.LoadSceneNow("Level1");
    RunSeconds(8.0);
    const float fadeBegan = Current().GetTrackTimeFrame();
    Player().FadeOut();
    EXPECT_EQ(CurrentMusicTrack::TrackTime, fadeBegan);
    EXPECT_FALSE(CurrentMusicTrack::SkipFade);
    RunSeconds(3.5);
    EXPECT_EQ(Current().GetState(), AudioState::Paused);
    const float pausedAt = Current().GetTrackTimeFrame();

    // Leaving the finish area fades back in from the pause.
    Player().FadeIn();
    RunSeconds(0.5);
    EXPECT_EQ(Current().GetState(), AudioState::FadingIn);
    EXPECT_NEAR(Current().GetTrackTimeFrame(), pausedAt + 0.5f, 0.05f);

    Reload("Level1");
    EXPECT_NEAR(Current().GetTrackTimeFrame(), fadeBegan, 0.05f);
}

TEST_F(MusicPlayerTest, SkipFadeStartsAtFullVolume) {
    LoadScene("Level3", MusicObjects());
    CurrentMusicTrack::SkipFade = true;
    Player().PlayTrack("MusicLevel3", 1.0f);
    EXPECT_EQ(Current().GetState(), AudioState::Playing);
    EXPECT_FLOAT_EQ(Find<Engine::AudioSource>("Track3").GetVolume(), 1.0f);
}

// Music switched on in the pause menu: the remembered track, else the level's own.
TEST_F(MusicPlayerTest, SwitchingMusicOnPlaysTheRememberedOrTheLevelsTrack) {
    struct Case {
        const char* scene;
        std::string remembered;
        float rememberedTime;
        std::string expectTrack;  // empty: nothing plays
        float expectTime;
    };
    const Case cases[] = {
        {"Level2", "", 0.0f, "MusicLevel2", 0.0f},
        {"Level2", "MusicLevel3", 7.0f, "MusicLevel3", 7.0f},
        {"Menu", "", 0.0f, "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " remembering \"" + c.remembered + "\"");
        LoadScene(c.scene, MusicObjects());
        CurrentMusicTrack::CurrentTrackName = c.remembered;
        CurrentMusicTrack::TrackTime = c.rememberedTime;
        CurrentMusicTrack::SkipFade = true;
        Player().PlayTrack();
        if (c.expectTrack.empty()) {
            EXPECT_EQ(Player().GetCurrentTrack(), nullptr);
            continue;
        }
        EXPECT_EQ(Current().GetTrackName(), c.expectTrack);
        EXPECT_EQ(Current().GetState(), AudioState::Playing);
        EXPECT_NEAR(Current().GetTrackTimeFrame(), c.expectTime, 0.01f);
    }
}

// The settings screen's music switch: off keeps the position, on continues from it at once.
TEST_F(MusicPlayerTest, MusicSwitchedOffAndOnContinuesWithoutAFade) {
    WriteLevel("Level1", "MusicLevel1", 0.0f);
    runtime.LoadSceneNow("Level1");
    RunSeconds(5.0);
    Player().SaveCurrentTime(true);
    AudioControl::SetMusicEnabled(false);
    Player().StopTrack();
    RunSeconds(2.0);
    AudioControl::SetMusicEnabled(true);
    Player().PlayTrack();
    EXPECT_EQ(Current().GetState(), AudioState::Playing);
    EXPECT_NEAR(Current().GetTrackTimeFrame(), 5.0f, 0.05f);
}

TEST_F(MusicPlayerTest, SceneMistakesAreLoggedAndPlayNothing) {
    LoadScene("Level1", MusicObjects());
    Player().PlayTrack("NoSuchTrack", 0.0f);
    EXPECT_EQ(Player().GetCurrentTrack(), nullptr);
    Player().FadeOut();
    Player().SaveCurrentTime(true);
    EXPECT_TRUE(CurrentMusicTrack::CurrentTrackName.empty());

    // A start time past the clip's end starts the track from its beginning.
    Player().PlayTrack("MusicLevel1", 1000.0f);
    EXPECT_EQ(Current().GetTrackName(), "MusicLevel1");
    EXPECT_EQ(Current().GetTrackTimeFrame(), 0.0f);

    // Two controls on the same clip: the player refuses the set and has no tracks.
    LoadScene("Level1", MusicObjects("Track1"));
    Player().PlayTrack("MusicLevel2", 0.0f);
    EXPECT_EQ(Player().GetCurrentTrack(), nullptr);
}

}  // namespace
}  // namespace Orbvale::Testing
