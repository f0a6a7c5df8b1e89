#include "game/progress/GemTokenFlight.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/common/UserData.h"

namespace game {
namespace {

// Shared by every token of one payment; the last callback to finish releases it.
struct Payment {
    int Coins = 0;
    int HowMany = 0;
    int Count = 0;
    // Paying a cleared level's reward: each write moves coins from what is owed to the total, in the
    // same save, so a kill at any moment leaves their sum whole.
    bool SettlesOwed = false;
    int OwedAfter = 0;
};

void Land(const std::shared_ptr<Payment>& payment, eng::Object& token) {
    ++payment->Count;
    const bool last = payment->Count == payment->HowMany;
    // Every write adds to the total as it is then, never sets a total counted at the press: coins
    // spent or earned while the tokens fly stay spent or earned.
    if (payment->SettlesOwed) {
        const int owed = UserData::RewardOwed();
        // The token's coin comes out of what is owed while any of this payment's share is left.
        const int fromOwed = owed > payment->OwedAfter ? 1 : 0;
        UserData::SetTotalCoinAndOwed(UserData::AddCoins(UserData::TotalCoin(), 1), owed - fromOwed);
        if (last)
            UserData::SetTotalCoinAndOwed(
                UserData::AddCoins(UserData::TotalCoin(), payment->Coins - payment->HowMany),
                payment->OwedAfter);
    } else {
        UserData::SetTotalCoin(UserData::AddCoins(UserData::TotalCoin(), 1));
        // The counter climbs one per token; the last one adds what the tokens did not carry.
        if (last)
            UserData::SetTotalCoin(
                UserData::AddCoins(UserData::TotalCoin(), payment->Coins - payment->HowMany));
    }
    token.SetActive(false);
}

void Fly(const std::shared_ptr<Payment>& payment, eng::Object& token, uint64_t goalId) {
    eng::World& world = token.GetWorld();
    eng::Object* goal = world.FindById(goalId);
    // Without a counter to fly to, the token lands where it burst.
    eng::Vec3 end = goal ? goal->Position() : token.Position();
    float delay =
        GemTokenFlight::FLIGHT_DELAY + eng::Random::Range(0.0f, GemTokenFlight::FLIGHT_DELAY_SPREAD);
    eng::Object* self = &token;
    eng::Tweens(world)
        .Move(token, end, GemTokenFlight::FLIGHT_SECONDS)
        .SetDelay(delay)
        .OnComplete([payment, self] { Land(payment, *self); });
}

}  // namespace

void GemTokenFlight::Pay(eng::Object& owner, eng::Object* target, const eng::Template& gemPrefab,
                         eng::Object* goal, int howMany, std::function<void()> finalStep, bool settlesOwed) {
    eng::World& world = owner.GetWorld();
    auto payment = std::make_shared<Payment>();
    payment->Coins = std::max(howMany, 0);
    payment->SettlesOwed = settlesOwed;
    if (settlesOwed) payment->OwedAfter = std::max(UserData::RewardOwed() - std::max(howMany, 0), 0);
    payment->HowMany = std::clamp(howMany, 0, MAX_TOKENS);
    uint64_t goalId = goal ? goal->Id() : 0;

    for (int i = 0; i < payment->HowMany; ++i) {
        eng::Vec3 centre = target ? target->Position() : eng::Vec3(0.0f);
        eng::Quat rotation = target ? target->Rotation() : eng::IdentityRotation();
        eng::Object* token = world.Instantiate(gemPrefab, centre, rotation, target);
        token->SetLocalPosition(eng::Vec3(0.0f));
        token->SetLocalRotation(eng::IdentityRotation());
        token->SetLocalScale(eng::Vec3(1.0f));

        eng::Vec3 point = RandomCircle(centre, BURST_RADIUS);
        // Tweens are bound to the token, so the callbacks never outlive it.
        eng::Tweens(world).Move(*token, point, BURST_SECONDS).OnComplete([payment, token, goalId] {
            Fly(payment, *token, goalId);
        });
    }

    // Counted from the press, not from the landings.
    eng::Tweens(world)
        .NewSequence(owner)
        .AppendInterval(FINAL_STEP_AFTER)
        .AppendCallback(std::move(finalStep));
}

eng::Vec3 GemTokenFlight::RandomCircle(eng::Vec3 center, float radius) {
    float angle = eng::Random::Value() * 360.0f * (std::numbers::pi_v<float> / 180.0f);
    eng::Vec3 point;
    point.x = center.x + eng::Random::Range(0.0f, radius) * std::sin(angle);
    point.y = center.y + eng::Random::Range(0.0f, radius) * std::cos(angle);
    point.z = center.z;
    return point;
}

}  // namespace game
