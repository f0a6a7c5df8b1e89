// The sound player's volumes and effects, and the three settings toggles.

#include "engine/audio/AudioSource.h"
#include "game/common/VibrateButton.h"
#include "game/shell/MusicButton.h"
#include "game/shell/SoundButton.h"
#include "game/shell/SoundController.h"
#include "tests/progress/ProgressFixture.h"

namespace progress_test {
namespace {

using game::SettingToggle;
using game::SoundController;
using game::UserData;

// Runs the sound player and the three settings toggles against a headless audio backend, then
// reads back sprites, stored values, source volumes and recorded plays. MakeSoundController sets
// Music and Effects anew on each call, so they refer to the player made last. A setting that
// should hold from the start is stored before the player is built; afterwards a click on a toggle
// is expected to change the store, the toggle's sprites and the matching volume together.
class SoundTest : public ProgressTest {
protected:
    // The scene's sound player: music on the first source, effects on the second.
    SoundController* MakeSoundController() {
        eng::Object* o = World.CreateObject("SoundController");
        // Inactive until the sources and clips are complete; otherwise PlayOnAwake could take
        // effect before the music has its clip.
        o->SetActive(false);
        Music = o->AddComponent<eng::AudioSource>();
        Music->Clip = eng::MakeClip("theme", 30.0f);
        Music->Loop = true;
        Music->PlayOnAwake = true;
        Effects = o->AddComponent<eng::AudioSource>();
        auto* sound = o->AddComponent<SoundController>();
        // Only these two effects get a clip. The test of missing clips relies on the others
        // staying unset.
        sound->SeButton = eng::MakeClip("button", 0.2f);
        sound->SeClear = eng::MakeClip("clear", 1.0f);
        o->SetActive(true);
        return sound;
    }

    struct Toggles {
        game::MusicButton* Music;
        game::SoundButton* Sound;
        game::VibrateButton* Vibrate;
    };
    // The sprite names come from the button's name, so "Music" gives "MusicOn" and "MusicOff", the
    // names handed to ExpectShows.
    template <class T>
    T* MakeToggle(const char* name, float x) {
        return MakeButton<T>(name, {x, 0.0f}, [&](T& t) {
            t.SpriteOn = std::string(name) + "On";
            t.SpriteOff = std::string(name) + "Off";
        });
    }
    Toggles MakeToggles() {
        Toggles t{MakeToggle<game::MusicButton>("Music", -200.0f),
                  MakeToggle<game::SoundButton>("Sound", 0.0f),
                  MakeToggle<game::VibrateButton>("Vibrate", 200.0f)};
        Frames(1);
        return t;
    }

    // What a toggle shows, in every button state.
    static void ExpectShows(const SettingToggle& toggle, const std::string& sprite) {
        EXPECT_EQ(toggle.Sprite()->SpriteName, sprite);
        const eng::UIButton& b = *toggle.Button();
        // All four state sprites must change along with the visible one, or the button would go
        // back to the old picture on the next hover or press.
        EXPECT_EQ(b.NormalSprite, sprite);
        EXPECT_EQ(b.HoverSprite, sprite);
        EXPECT_EQ(b.PressedSprite, sprite);
        EXPECT_EQ(b.DisabledSprite, sprite);
    }

    eng::AudioSource* Music = nullptr;
    eng::AudioSource* Effects = nullptr;
};

// With nothing stored, music and sound count as off while vibration counts as on.
TEST_F(SoundTest, FreshInstallIsSilentWithVibrationOn) {
    SoundController* sound = MakeSoundController();
    Toggles t = MakeToggles();
    EXPECT_EQ(sound->bgSource, Music);
    EXPECT_EQ(sound->seSource, Effects);
    EXPECT_FLOAT_EQ(Music->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(Effects->Volume(), 0.0f);
    EXPECT_TRUE(Music->IsPlaying());  // silenced, not stopped
    ExpectShows(*t.Music, "MusicOff");
    ExpectShows(*t.Sound, "SoundOff");
    ExpectShows(*t.Vibrate, "VibrateOn");
}

TEST_F(SoundTest, PressesFlipTheStoredSettingAndTheVolumesInTheSameFrame) {
    MakeSoundController();
    Toggles t = MakeToggles();
    struct Step {
        SettingToggle* Toggle;
        const char* Key;
        int Stored;
        const char* Shows;
        float MusicVolume;
        float EffectsVolume;
    };
    // The steps build on each other. In the second one the music is still at 0.25 from the first,
    // which shows that each toggle touches only its own source.
    const Step steps[] = {
        {t.Music, "MUSIC", 1, "MusicOn", 0.25f, 0.0f},
        {t.Sound, "SOUND", 1, "SoundOn", 0.25f, 0.15f},
        {t.Music, "MUSIC", 0, "MusicOff", 0.0f, 0.15f},
        {t.Sound, "SOUND", 0, "SoundOff", 0.0f, 0.0f},
        {t.Vibrate, "VIBRATE", 0, "VibrateOff", 0.0f, 0.0f},
        {t.Vibrate, "VIBRATE", 1, "VibrateOn", 0.0f, 0.0f},
        {t.Music, "MUSIC", 1, "MusicOn", 0.25f, 0.0f},
    };
    for (const Step& s : steps) {
        Click(*s.Toggle);
        SCOPED_TRACE(std::string(s.Key) + " -> " + std::to_string(s.Stored));
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(Store.GetInt(s.Key, -1), s.Stored);
        ExpectShows(*s.Toggle, s.Shows);
        EXPECT_FLOAT_EQ(Music->Volume(), s.MusicVolume);
        EXPECT_FLOAT_EQ(Effects->Volume(), s.EffectsVolume);
    }
    EXPECT_EQ(eng::Audio(World).Headless()->Plays().size(), 1u);  // the music never restarted
}

TEST_F(SoundTest, AnyStoredValueOtherThanOneCountsAsOffAndAPressStoresOne) {
    // 2 stands for any value that is neither 0 nor 1. The press then treats it as off and stores
    // 1.
    Store.SetInt("MUSIC", 2);
    MakeSoundController();
    Toggles t = MakeToggles();
    ExpectShows(*t.Music, "MusicOff");
    Click(*t.Music);
    EXPECT_EQ(Store.GetInt("MUSIC", -1), 1);
    EXPECT_FLOAT_EQ(Music->Volume(), 0.25f);
}

TEST_F(SoundTest, EffectsPlayOnceOnTheEffectsSourceAndMissingClipsPlayNothing) {
    UserData::SetSound(1);
    SoundController* sound = MakeSoundController();
    Frames(1);
    eng::HeadlessAudioBackend& backend = *eng::Audio(World).Headless();
    // Drops the record of the theme's own start, leaving just the effects to count.
    backend.ClearPlays();
    sound->PlayButton();
    sound->PlayClear();
    sound->PlayHit();  // no clip in this scene
    sound->PlayLose();
    // An ASSERT, because the next lines index both records.
    ASSERT_EQ(backend.Plays().size(), 2u);
    EXPECT_EQ(backend.Plays()[0].Clip, "button");
    EXPECT_EQ(backend.Plays()[1].Clip, "clear");
    for (const eng::AudioPlayRecord& play : backend.Plays()) {
        EXPECT_TRUE(play.OneShot);
        EXPECT_FLOAT_EQ(play.Volume, 0.15f);
    }
    // No frame has passed since the calls, so the 0.2 s and the 1 s clip are both still sounding,
    // one not cutting off the other.
    EXPECT_EQ(Effects->OneShotsPlaying(), 2u);
}

TEST_F(SoundTest, BackgroundStopsResumesAndFades) {
    UserData::SetMusic(1);
    SoundController* sound = MakeSoundController();
    Frames(1);
    sound->FadeInBackground();
    Seconds(0.3);
    // Half of the full volume of 0.25. The fade-out then starts while the music is at this level
    // and is down to 0 after another 0.3 s.
    EXPECT_FLOAT_EQ(Music->Volume(), 0.125f);
    sound->FadeOutBackground();
    Seconds(0.3);
    EXPECT_FLOAT_EQ(Music->Volume(), 0.0f);
    sound->MuteBackground();
    EXPECT_FALSE(Music->IsPlaying());
    sound->ResumeBackground();
    EXPECT_TRUE(Music->IsPlaying());
    // The voice id identifies the running playback; a restart would show up as a different voice.
    eng::VoiceId voice = Music->ClipVoice();
    sound->ResumeBackground();  // already playing: not restarted
    EXPECT_EQ(Music->ClipVoice(), voice);
}

TEST_F(SoundTest, LaterCopyRemovesItselfAndLeavesTheFirstPlayerAlone) {
    SoundController* first = MakeSoundController();
    Frames(1);
    // Loading "Next" runs MakeSoundController again, which points Music at the copy's source. The
    // first player's source has to be remembered here.
    eng::AudioSource* firstMusic = Music;
    World.RegisterScene("Next", [this](eng::World&) { MakeSoundController(); });
    World.LoadScene("Next");
    Frames(3);
    EXPECT_EQ(World.FindObjectsOfType<SoundController>().size(), 1u);
    EXPECT_EQ(SoundController::Instance(), first);
    EXPECT_TRUE(first->GetObject().Persistent());
    EXPECT_EQ(first->bgSource, firstMusic);
    EXPECT_TRUE(firstMusic->IsPlaying());
}

TEST_F(SoundTest, PlayerMadeOnDemandHasNoSourcesAndStillAnswersEveryCall) {
    Toggles t = MakeToggles();
    // No player was placed in this world, so asking for the instance has to provide one.
    SoundController* sound = SoundController::Instance();
    ASSERT_NE(sound, nullptr);
    Frames(1);
    EXPECT_EQ(sound->bgSource, nullptr);
    EXPECT_EQ(sound->seSource, nullptr);
    sound->PlayButton();
    sound->PlayRate();
    sound->PlayPickup();
    sound->PlayClear();
    sound->PlayPortal();
    sound->PlayHit();
    sound->PlayLose();
    sound->MuteBackground();
    sound->ResumeBackground();
    sound->FadeInBackground();
    sound->FadeOutBackground();
    Click(*t.Music);
    Click(*t.Sound);
    Frames(30);
    EXPECT_EQ(Store.GetInt("MUSIC", -1), 1);
    // Both of these return 1 while the setting is on, matching the stored 1.
    EXPECT_EQ(sound->IsMutedMusic(), 1);
    EXPECT_EQ(sound->IsMutedSound(), 1);
    // Without a source nothing can be played, yet the clicks above still stored their settings.
    EXPECT_TRUE(eng::Audio(World).Headless()->Plays().empty());
}

}  // namespace
}  // namespace progress_test
