#pragma once
// How sparingly the desktop plug-in shows what the game asks for: the game asks for an advert after
// every level and for a rating at every clear, and the plug-in decides, as a phone's ad network and
// review prompt do.

namespace game {

struct PluginRestraint {
    // No advert until the player has cleared this level.
    static constexpr int INTERSTITIAL_FIRST_LEVEL = 5;
    // Seconds of play between two adverts, at the least.
    static constexpr double INTERSTITIAL_GAP_SECONDS = 180.0;
    // No advert this soon after a rewarded video ended: the player has just watched one.
    static constexpr double INTERSTITIAL_AFTER_VIDEO_SECONDS = 30.0;
    // No rating prompt until the player has cleared this level.
    static constexpr int RATE_FIRST_LEVEL = 10;
    static constexpr int RATE_PROMPTS_PER_RUN = 1;
    // Clears to wait after the player answered "Later".
    static constexpr int RATE_LATER_CLEARS = 20;

    int InterstitialFirstLevel = INTERSTITIAL_FIRST_LEVEL;
    double InterstitialGapSeconds = INTERSTITIAL_GAP_SECONDS;
    double InterstitialAfterVideoSeconds = INTERSTITIAL_AFTER_VIDEO_SECONDS;
    int RateFirstLevel = RATE_FIRST_LEVEL;
    int RatePromptsPerRun = RATE_PROMPTS_PER_RUN;
    int RateLaterClears = RATE_LATER_CLEARS;
};

}  // namespace game
