// Audio sources over the recording backend: volumes, overlapping one-shots, music that loops and
// survives scene loads, and volume fades.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/VolumeFade.h"
#include "engine/core/World.h"

namespace {

// Checks audio sources by what reaches the backend: which clips were played, on which voice, how
// loud and for how long. The scene has one object with two sources, a looping music source that
// starts by itself and an effects source without a clip of its own, used for one-shots. The
// backend keeps a record of every play, and the music is always its first entry. Time moves only
// through `Tick`, in frames of this length, so a clip's end can be worked out in frames: the 0.2 s
// click is over after 13.
constexpr double FRAME = 1.0 / 60.0;

struct SoundScene {
    eng::World World;
    eng::Object* Player;
    eng::AudioSource* Music;
    eng::AudioSource* Effects;
    eng::AudioClipRef Theme = eng::MakeClip("theme", 30.0f, "assets/music/theme.ogg", true);
    eng::AudioClipRef Click = eng::MakeClip("click", 0.2f, "assets/sounds/click.wav");

    SoundScene() {
        Player = World.CreateObject("SoundController");
        // The object is switched off while it is put together. Music starts when the object is
        // switched on, so the clip and the flags must be in place before that; otherwise there
        // would be nothing to play.
        Player->SetActive(false);
        Music = Player->AddComponent<eng::AudioSource>();
        Music->Clip = Theme;
        Music->Loop = true;
        Music->PlayOnAwake = true;
        Effects = Player->AddComponent<eng::AudioSource>();
        Player->SetActive(true);
    }
    // Works only while the recording backend is in use; with another one, `Headless` returns null.
    eng::HeadlessAudioBackend& Backend() { return *eng::Audio(World).Headless(); }
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) World.Tick(FRAME);
    }
};

TEST(AudioSource, MusicStartsWhenSwitchedOnAndLoopsUntilStopped) {
    SoundScene s;
    ASSERT_TRUE(s.Music->IsPlaying());
    ASSERT_EQ(s.Backend().Plays().size(), 1u);
    const eng::AudioPlayRecord& play = s.Backend().Plays()[0];
    EXPECT_EQ(play.Clip, "theme");
    EXPECT_TRUE(play.Loop);
    EXPECT_FALSE(play.OneShot);
    // 40 s against a clip of 30 s, so the music is still playing only because it loops.
    s.Tick(60 * 40);  // longer than the clip
    EXPECT_TRUE(s.Music->IsPlaying());
    s.Music->Stop();
    EXPECT_FALSE(s.Music->IsPlaying());
    EXPECT_EQ(s.Backend().PlayingCount(), 0u);
}

TEST(AudioSource, VolumeChangesReachThePlayingVoiceWithoutRestartingIt) {
    SoundScene s;
    eng::VoiceId voice = s.Music->ClipVoice();
    s.Tick(30);
    struct Case {
        float Set, Expected;
    };
    // Volumes are held between 0 and 1: 1.5 becomes 1 and -1 becomes 0. The source and the voice
    // in the backend must agree after each change, and silence does not end the voice, as the last
    // step brings it back.
    for (Case c :
         {Case{0.25f, 0.25f}, Case{0.0f, 0.0f}, Case{1.5f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.25f, 0.25f}}) {
        s.Music->SetVolume(c.Set);
        EXPECT_FLOAT_EQ(s.Music->Volume(), c.Expected);
        EXPECT_FLOAT_EQ(s.Backend().VolumeOf(voice), c.Expected);
    }
    EXPECT_TRUE(s.Music->IsPlaying());
    EXPECT_EQ(s.Music->ClipVoice(), voice);
    // Half a second is the 30 frames before the changes, so none of them set the voice back to its
    // start.
    EXPECT_NEAR(s.Backend().ElapsedOf(voice), 0.5, 1e-6);
    EXPECT_EQ(s.Backend().Plays().size(), 1u);
}

TEST(AudioSource, OneShotsOverlapAtTheSourcesVolumeAndEndWithTheirClip) {
    SoundScene s;
    s.Effects->SetVolume(0.15f);
    s.Effects->PlayOneShot(*s.Click);
    s.Tick(6);
    s.Effects->PlayOneShot(*s.Click);
    EXPECT_EQ(s.Effects->OneShotsPlaying(), 2u);
    EXPECT_TRUE(s.Music->IsPlaying());

    const auto& plays = s.Backend().Plays();
    ASSERT_EQ(plays.size(), 3u);
    // Starts at 1 because entry 0 is the music.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(plays[i].Clip, "click");
        EXPECT_TRUE(plays[i].OneShot);
        EXPECT_FLOAT_EQ(plays[i].Volume, 0.15f);
    }
    s.Tick(7);  // the first is 0.22 s old, the second 0.12 s
    EXPECT_EQ(s.Effects->OneShotsPlaying(), 1u);
    // The second click has now run 13 frames as well, 0.217 s. With no one-shots left, the source
    // no longer counts as playing.
    s.Tick(6);
    EXPECT_EQ(s.Effects->OneShotsPlaying(), 0u);
    EXPECT_FALSE(s.Effects->IsPlaying());
}

TEST(AudioSource, OneShotsAtZeroVolumeStillPlayInaudibly) {
    SoundScene s;
    s.Effects->SetVolume(0.0f);
    s.Effects->PlayOneShot(*s.Click);
    // A silent one-shot is still started and recorded, so turning the effects down does not change
    // what the record holds.
    ASSERT_EQ(s.Backend().Plays().size(), 2u);
    EXPECT_FLOAT_EQ(s.Backend().Plays()[1].Volume, 0.0f);
    EXPECT_EQ(s.Effects->OneShotsPlaying(), 1u);
}

TEST(AudioSource, VolumeChangeAppliesToOneShotsInFlightWithTheirScale) {
    SoundScene s;
    s.Effects->SetVolume(0.5f);
    // The second argument is this shot's own scale, multiplied by the source's volume: 0.5 × 0.5 =
    // 0.25. It is kept for as long as the shot plays, so raising the source to 1 gives 0.5, not 1.
    s.Effects->PlayOneShot(*s.Click, 0.5f);
    eng::VoiceId voice = s.Backend().Plays().back().Voice;
    EXPECT_FLOAT_EQ(s.Backend().VolumeOf(voice), 0.25f);
    s.Effects->SetVolume(1.0f);
    EXPECT_FLOAT_EQ(s.Backend().VolumeOf(voice), 0.5f);
}

TEST(AudioSource, PlayRestartsAndWithoutAClipDoesNothing) {
    SoundScene s;
    eng::VoiceId first = s.Music->ClipVoice();
    // A restart takes a new voice and ends the old one, so a voice kept from before no longer
    // stands for the music. The count of one shows that the two do not overlap.
    s.Music->Play();
    EXPECT_NE(s.Music->ClipVoice(), first);
    EXPECT_EQ(s.Backend().PlayingCount(), 1u);

    s.Effects->Play();
    EXPECT_FALSE(s.Effects->IsPlaying());
    // The two plays are the music's first start and its restart; the effects source has no clip
    // and added none.
    EXPECT_EQ(s.Backend().Plays().size(), 2u);
}

TEST(AudioSource, SwitchingOffStopsEverythingItPlays) {
    SoundScene s;
    s.Effects->PlayOneShot(*s.Click);
    s.Player->SetActive(false);
    EXPECT_EQ(s.Backend().PlayingCount(), 0u);
    s.Player->SetActive(true);  // music plays on awake again, from the start
    EXPECT_TRUE(s.Music->IsPlaying());
    // Only the music comes back. The click that was cut off is not resumed.
    EXPECT_EQ(s.Backend().PlayingCount(), 1u);
}

TEST(AudioSource, MusicOnAPersistentObjectCarriesOnThroughSceneLoads) {
    SoundScene s;
    s.Player->MarkPersistent();
    s.World.RegisterScene("Game", [](eng::World& w) { w.CreateObject("Board"); });
    eng::VoiceId voice = s.Music->ClipVoice();
    s.World.LoadScene("Game");
    // Frames are run after each load request to let the scene change take place. The same voice
    // and a single play record at the end prove that the music went on without a restart.
    s.Tick(2);
    s.World.LoadScene("Game");
    s.Tick(2);
    EXPECT_TRUE(s.Music->IsPlaying());
    EXPECT_EQ(s.Music->ClipVoice(), voice);
    EXPECT_EQ(s.Backend().Plays().size(), 1u);
}

TEST(AudioSource, SoundKeepsRealTimeWhateverTheTimeScale) {
    SoundScene s;
    s.World.SetTimeScale(0.0);
    s.Effects->PlayOneShot(*s.Click);
    // 13 frames are 0.217 s of real time, enough to finish the click although game time stands
    // still.
    s.Tick(13);
    EXPECT_EQ(s.Effects->OneShotsPlaying(), 0u);
}

TEST(AudioSource, SoundHoldsWhileTheApplicationIsInTheBackground) {
    SoundScene s;
    s.Effects->PlayOneShot(*s.Click);
    s.World.QueuePause(true);
    // A full second, five times the click's length, passes without using any of it up; once
    // resumed, the click needs its own 13 frames to end.
    s.Tick(60);
    EXPECT_TRUE(s.Backend().Paused());
    EXPECT_EQ(s.Effects->OneShotsPlaying(), 1u);
    s.World.QueuePause(false);
    s.Tick(13);
    EXPECT_EQ(s.Effects->OneShotsPlaying(), 0u);
}

TEST(VolumeFade, FadesEvenlyToItsTargetAndDiesWithTheObject) {
    SoundScene s;
    s.Music->SetVolume(0.25f);
    // From 0.25 to 0.125 over 0.25 s, which is 15 frames. After eight of them the volume should be
    // about 0.183, and the tolerance of 0.01 is slightly more than one frame's step. The next
    // eight pass the end, where the volume must be exactly the target.
    eng::FadeVolume(*s.Music, 0.125f, 0.25f);
    s.Tick(1);  // a tween made between frames starts counting on the next one
    s.Tick(8);
    EXPECT_NEAR(s.Music->Volume(), 0.25f - 0.125f * (8.0f / 15.0f), 0.01f);
    s.Tick(8);
    EXPECT_FLOAT_EQ(s.Music->Volume(), 0.125f);
    EXPECT_FLOAT_EQ(s.Backend().VolumeOf(s.Music->ClipVoice()), 0.125f);

    // A second fade is still running when its object is destroyed, and it has to end with it.
    eng::FadeVolume(*s.Music, 0.0f, 0.25f);
    s.World.Destroy(s.Player);
    s.Tick(30);  // nothing runs against the destroyed source
    EXPECT_EQ(s.Backend().PlayingCount(), 0u);
}

TEST(AudioSystem, ChosenBackendReplacesTheRecorder) {
    class CountingBackend : public eng::AudioBackend {
    public:
        // The count lives in the test, because the backend itself is handed over to the audio
        // system.
        int* Plays;
        explicit CountingBackend(int* plays) : Plays(plays) {}
        // Each play raises the count and returns it as the voice, so voices are numbered from 1.
        eng::VoiceId Play(const eng::AudioClip&, float, bool, bool) override { return ++*Plays; }
        void Stop(eng::VoiceId) override {}
        void SetVolume(eng::VoiceId, float) override {}
        bool IsPlaying(eng::VoiceId) const override { return true; }
        const char* Name() const override { return "counting"; }
    };
    eng::World world;
    int plays = 0;
    eng::Audio(world).SetBackend(std::make_unique<CountingBackend>(&plays));
    EXPECT_EQ(eng::Audio(world).Headless(), nullptr);
    auto* source = world.CreateObject("Speaker")->AddComponent<eng::AudioSource>();
    source->PlayOneShot(eng::AudioClip{"pop", 0.1f, ""});
    EXPECT_EQ(plays, 1);
    EXPECT_STREQ(eng::Audio(world).Backend().Name(), "counting");
}

}  // namespace
