#pragma once
// Notices for the player: a few sentences the game must say once on screen, about things that
// happen outside play (saved data that cannot be read or saved, a second copy of the game). They
// are told in a banner over whatever screen is up, one after the other.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/ui/UILabel.h"

namespace game {

class NoticeBoard : public eng::WorldSystem {
public:
    explicit NoticeBoard(eng::World& world) : _world(world) {}
    static NoticeBoard& Of(eng::World& world) { return world.System<NoticeBoard>(); }

    // Each text is told once a run; posting it again does nothing.
    void Post(const std::string& text);
    const std::vector<std::string>& Posted() const { return _posted; }
    // The notice to show now, or nullptr when every one has been shown.
    const std::string* Current() const { return _next < _posted.size() ? &_posted[_next] : nullptr; }
    // Unscaled game time at which the current notice first came on screen; negative before.
    double CurrentShownSince() const { return _shownSince; }
    void MarkShown();
    void Dismiss();

    void OnPhase(eng::FramePhase) override {}

private:
    eng::World& _world;
    std::vector<std::string> _posted;
    std::size_t _next = 0;
    double _shownSince = -1.0;
};

// Lines of at most `width` characters, broken between words; labels draw one line each.
std::vector<std::string> WrapNotice(const std::string& text, std::size_t width);

class NoticeOverlay : public eng::Component {
public:
    // Long enough to read two sentences; a tap on the banner closes it sooner.
    static constexpr double SHOW_SECONDS = 8.0;
    static constexpr std::size_t LINE_CHARACTERS = 46;
    static constexpr int LINES = 4;

    // How long the boards take to make room for the banner, or to take it back.
    static constexpr double MAKE_ROOM_SECONDS = 0.25;

    eng::Object* Banner = nullptr;
    eng::UILabel* Lines[LINES] = {};
    // The camera that frames the boards, told to keep them out of the banner's band while it shows.
    eng::Object* Camera = nullptr;

    void Start() override;
    void Update() override;

private:
    void MakeRoom(bool shown);

    const std::string* _shown = nullptr;
    float _room = 0.0f;  // 0..1 of the banner's band kept clear
};

// The banner, over every other screen of the scene.
void BuildNoticeOverlay(eng::World& world, eng::Object& uiRoot);

// A scene of one card with the first notice and a Close button that quits: for a copy of the game
// that must not play (another copy runs on the same data folder).
inline constexpr const char* NOTICE_SCENE = "Notice";
void BuildNoticeScene(eng::World& world);

}  // namespace game
