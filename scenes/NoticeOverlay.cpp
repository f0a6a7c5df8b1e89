#include "scenes/NoticeOverlay.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/UIRoot.h"
#include "scenes/BoardContent.h"
#include "scenes/FitCameraToBoards.h"
#include "scenes/PluginOverlay.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiKit.h"

namespace game {
namespace {

using namespace game::ui;

// Above the dialogs and the plug-in's overlays: a notice is about the game itself.
constexpr int DEPTH = 400;
constexpr float LINE_HEIGHT = 36.0f;
// As the game scene places its UI root.
const eng::Vec3 UI_ORIGIN(0.0f, -1000.0f, 0.0f);
constexpr float UI_WORLD_SCALE = 2.0f / 1334.0f;

void ShowLines(eng::UILabel* const* labels, int count, const std::string& text, std::size_t width) {
    std::vector<std::string> lines = WrapNotice(text, width);
    if (lines.size() > static_cast<std::size_t>(count)) {
        lines.resize(static_cast<std::size_t>(count));
        lines.back() += "...";
    }
    for (int i = 0; i < count; ++i) {
        if (!labels[i]) continue;
        labels[i]->Text = i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)] : "";
    }
}

}  // namespace

void NoticeBoard::Post(const std::string& text) {
    if (text.empty() || std::find(_posted.begin(), _posted.end(), text) != _posted.end()) return;
    _posted.push_back(text);
}

void NoticeBoard::MarkShown() {
    if (Current() && _shownSince < 0.0) _shownSince = _world.UnscaledTime();
}

void NoticeBoard::Dismiss() {
    if (!Current()) return;
    ++_next;
    _shownSince = -1.0;
}

std::vector<std::string> WrapNotice(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        // A word longer than a line (a folder's path) is cut where the line ends.
        while (line.empty() && word.size() > width) {
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void NoticeOverlay::Start() {
    if (auto* action = Banner->GetComponent<OverlayAction>())
        action->Action = [this] { NoticeBoard::Of(GetWorld()).Dismiss(); };
}

void NoticeOverlay::Update() {
    NoticeBoard& board = NoticeBoard::Of(GetWorld());
    if (board.Current() && board.CurrentShownSince() >= 0.0 &&
        GetWorld().UnscaledTime() - board.CurrentShownSince() >= SHOW_SECONDS)
        board.Dismiss();
    const std::string* current = board.Current();
    if (Banner->ActiveSelf() != (current != nullptr)) Banner->SetActive(current != nullptr);
    MakeRoom(current != nullptr);
    if (!current) return;
    board.MarkShown();
    if (current != _shown) {
        _shown = current;
        ShowLines(Lines, LINES, *current, LINE_CHARACTERS);
    }
}

void NoticeOverlay::MakeRoom(bool shown) {
    // The boards stay put while a finger holds a block: moving the camera would pull the block away
    // from under it. The room comes (or goes) once it is let go.
    if (GetWorld().PointerTarget()) return;
    float step = static_cast<float>(GetWorld().UnscaledDeltaTime() / MAKE_ROOM_SECONDS);
    _room = std::clamp(_room + (shown ? step : -step), 0.0f, 1.0f);
    if (auto* fit = Camera ? Camera->GetComponent<FitCameraToBoards>() : nullptr)
        fit->ReserveTop = _room * layout::NOTICE_BAND;
}

void BuildNoticeOverlay(eng::World& world, eng::Object& uiRoot) {
    auto* overlay = world.CreateObject("NoticeOverlay")->AddComponent<NoticeOverlay>();
    if (eng::Camera* camera = world.MainCamera()) overlay->Camera = &camera->GetObject();
    // In a band of its own under the top buttons, out of which the boards keep while it shows.
    const float below = -(layout::BOARD_MARGIN + layout::NOTICE_HEIGHT * 0.5f);
    eng::Object* dock = Dock(uiRoot, "NoticeDock", {{0.5f, 1}, {0, below - layout::TOP_BAND_TALL}},
                             {{0.5f, 1}, {0, below - layout::TOP_BAND_WIDE}});
    eng::Object* banner = Button(*dock, "NoticeBanner", "Panel", {0, 0}, {720, layout::NOTICE_HEIGHT},
                                 Rgb(60, 40, 70, 0.94f), DEPTH);
    banner->AddComponent<OverlayAction>();
    banner->SetActive(false);
    const float top = LINE_HEIGHT * (NoticeOverlay::LINES - 1) / 2.0f;
    for (int i = 0; i < NoticeOverlay::LINES; ++i)
        overlay->Lines[i] = Label(*banner, "NoticeLine" + std::to_string(i), "", {0, top - LINE_HEIGHT * i},
                                  {690, LINE_HEIGHT}, 27, Rgb(255, 250, 235), DEPTH + 1);
    overlay->Banner = banner;
}

namespace {

class NoticeCard : public eng::Component {
public:
    static constexpr int LINES = 6;
    static constexpr float LINE_STEP = 46.0f;
    // Halfway between the card's top edge (260) and the Close button's (-130).
    static constexpr float TEXT_MIDDLE = 65.0f;
    eng::UILabel* Lines[LINES] = {};
    eng::Object* CloseButton = nullptr;

    void Start() override {
        CloseButton->GetComponent<OverlayAction>()->Action = [this] { Quit(); };
        const std::string* text = NoticeBoard::Of(GetWorld()).Current();
        ShowLines(Lines, LINES, text ? *text : std::string(), 34);
        // However many lines the text takes, they stand centred in the room above the button.
        int used = 0;
        for (eng::UILabel* line : Lines) used += line && !line->Text.empty();
        for (int i = 0; i < LINES; ++i) {
            if (!Lines[i]) continue;
            eng::Vec3 at = Lines[i]->GetObject().LocalPosition();
            float y = TEXT_MIDDLE + LINE_STEP * (static_cast<float>(used - 1) * 0.5f - static_cast<float>(i));
            Lines[i]->GetObject().SetLocalPosition({at.x, y, at.z});
        }
        NoticeBoard::Of(GetWorld()).MarkShown();
    }
    // The back key closes it too, as it would leave the game.
    void Update() override {
        if (GetWorld().GetKeyDown(eng::KeyCode::Escape)) Quit();
    }

private:
    void Quit() {
        if (eng::Application* app = GetWorld().App()) app->Quit();
    }
};

}  // namespace

void BuildNoticeScene(eng::World& world) {
    BuildMainCamera(world);
    eng::Object* root = world.CreateObject("UI Root");
    root->SetActive(false);
    root->SetLocalPosition(UI_ORIGIN);
    root->SetLocalScale(eng::Vec3(UI_WORLD_SCALE));
    root->AddComponent<eng::UIRoot>();
    auto* card = world.CreateObject("NoticeCard")->AddComponent<NoticeCard>();
    Sprite(*root, "Card", "Panel", {0, 0}, {640, 520}, Colors::Cream(), 1, true);
    for (int i = 0; i < NoticeCard::LINES; ++i)
        card->Lines[i] = Label(*root, "NoticeLine" + std::to_string(i), "", {0, 0},
                               {600, NoticeCard::LINE_STEP}, 32, Colors::Ink(), 2);
    card->CloseButton = Button(*root, "NoticeCloseButton", "Button", {0, -180}, {240, 100}, Colors::Primary(),
                               3, "", "Close", 34);
    card->CloseButton->AddComponent<OverlayAction>();
    root->SetActive(true);
}

}  // namespace game
