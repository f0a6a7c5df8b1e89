#include "game/board/HintMarker.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/board/Block.h"
#include "game/board/GameController.h"

namespace game {

void HintMarker::Start() {
    _controller = GetWorld().FindObjectOfType<GameController>();
    if (Arrow) Arrow->SetActive(false);
    const auto* platform = dynamic_cast<const eng::Platform*>(GetWorld().App());
    if (platform && platform->Repeatable()) WaitAtRest = true;
}

bool HintMarker::Ready() {
    if (!_controller) _controller = GetWorld().FindObjectOfType<GameController>();
    if (!_controller || !_controller->Data()) return false;
    if (!_boardsBuilt) {
        _finder.SetLevel(*_controller->Data());
        _worker.SetLevel(*_controller->Data());
        _boardsBuilt = true;
    }
    // A reset re-places object i at entry i, so the list and the entries line up or nothing is shown.
    return _controller->AdditionBlockList.size() == _controller->Data()->EntryCount();
}

void HintMarker::Request() {
    if (!Ready() || !_controller->CanPlay()) return;
    if (_controller->Screens && _controller->Screens->IsUnderPopup()) return;
    _pending = true;
    // A press on the frame the boards come to rest, before this frame's hand-over.
    if (BoardStill()) Follow();
    ShowAnswer();
}

bool HintMarker::BoardStill() const {
    if (_controller->Undoing()) return false;
    for (eng::Object* object : _controller->AdditionBlockList) {
        Block* block = object->GetComponent<Block>();
        if (block && (block->IsMoving() || block->IsSelected())) return false;
    }
    return true;
}

BoardSnapshot HintMarker::Snapshot() const {
    BoardSnapshot snapshot;
    for (eng::Object* object : _controller->AdditionBlockList)
        snapshot.Positions.push_back(object->LocalPosition());
    for (bool right : {false, true}) {
        int pet = _finder.PetEntry(right);
        Block* block = pet >= 0
                           ? _controller->AdditionBlockList[static_cast<size_t>(pet)]->GetComponent<Block>()
                           : nullptr;
        // In the goal, or gone (an undo may bring a pet back, but its exit stays counted).
        snapshot.PetOut[right ? 1 : 0] = !block || !block->CanTouch();
    }
    if (!_controller->MoveList.empty()) {
        eng::Object* last = _controller->MoveList.back();
        snapshot.LastTouched = last->Parent() == _controller->RootR ? 1 : 0;
    }
    return snapshot;
}

void HintMarker::Follow() {
    if (!BoardStill()) {
        if (_posted) _worker.Cancel();
        _posted.reset();
        _answer.reset();
        return;
    }
    BoardSnapshot snapshot = Snapshot();
    if (_posted && *_posted == snapshot) return;
    _answer.reset();
    _posted = snapshot;
    _ticket = _worker.Post(std::move(snapshot));
    if (WaitAtRest) _worker.Wait();
    TakeAnswer();
}

void HintMarker::TakeAnswer() {
    std::optional<HintWorker::Result> result = _worker.Take();
    if (result && result->Ticket == _ticket) _answer = std::move(result->Move);
}

void HintMarker::ShowAnswer() {
    if (!_pending || !_answer) return;
    _pending = false;
    Hide();
    if (*_answer) Show(**_answer);
}

void HintMarker::Show(const HintMove& move) {
    eng::Object* block = _controller->AdditionBlockList[static_cast<size_t>(move.Entry)];
    _current = move;
    _shownAt.clear();
    for (eng::Object* object : _controller->AdditionBlockList) _shownAt.push_back(object->LocalPosition());
    _shownHistory = _controller->MoveList.size();

    _glowObject = block->Id();
    std::vector<eng::MeshRenderer*> meshes;
    block->GetComponentsInChildren<eng::MeshRenderer>(meshes);
    for (eng::MeshRenderer* mesh : meshes) _glowing.emplace_back(mesh, mesh->Emission);
    _clock = 0.0f;
    for (auto& [mesh, own] : _glowing) mesh->Emission = std::max(own, Glow());

    if (!Arrow) return;
    const Block* piece = block->GetComponent<Block>();
    const bool alongZ = piece && piece->SlidesAlongZ();
    const float length = std::abs(move.WorldDelta);
    const float sign = move.WorldDelta < 0 ? -1.0f : 1.0f;
    // The arrow's +x turned onto the move's world direction (a turn about y takes +x to (cos, 0, -sin)).
    const float turn = alongZ ? -sign * glm::half_pi<float>() : (sign > 0 ? 0.0f : glm::pi<float>());
    Arrow->SetPosition(block->Position() + eng::Vec3(0, ARROW_LIFT, 0));
    Arrow->SetLocalRotation(glm::angleAxis(turn, eng::Vec3(0, 1, 0)));
    const float face = piece ? piece->Width * 0.5f : 0.0f;
    const float head = HEAD_LENGTH;
    // Never back past the block's far face: every block is at least two cells long.
    const float shaft = std::min(std::max(MIN_SHAFT, length - head), length - head + 2.0f * face);
    const float tail = face + length - head - shaft;
    if (Shaft) {
        Shaft->Size.x = std::max(shaft, 0.0f);
        Shaft->Offset = eng::Vec3(tail + shaft * 0.5f, 0, 0);
    }
    if (Head) {
        Head->Size.y = head;
        Head->Offset = eng::Vec3(face + length - head * 0.5f, 0, 0);
    }
    if (Tip) Tip->SetLocalPosition(eng::Vec3(face + length, 0, 0));
    Arrow->SetActive(true);
}

void HintMarker::Hide() {
    // The block goes with its scene; only a living one gets its own emission back.
    if (GetWorld().IsAlive(_glowObject))
        for (auto& [mesh, own] : _glowing) mesh->Emission = own;
    _glowing.clear();
    _glowObject = 0;
    _current.reset();
    if (Arrow) Arrow->SetActive(false);
}

float HintMarker::Glow() const {
    float wave = 0.5f + 0.5f * std::sin(_clock * GLOW_PULSE);
    return GLOW_LOW + (GLOW_HIGH - GLOW_LOW) * wave;
}

void HintMarker::Update() {
    if (!_current) return;
    _clock += GetWorld().DeltaTime();
    if (GetWorld().IsAlive(_glowObject))
        for (auto& [mesh, own] : _glowing) mesh->Emission = std::max(own, Glow());
}

bool HintMarker::BoardChanged() const {
    if (_controller->MoveList.size() != _shownHistory) return true;
    const auto& objects = _controller->AdditionBlockList;
    if (objects.size() != _shownAt.size()) return true;
    for (size_t i = 0; i < objects.size(); ++i) {
        // A pet out of play still jumps away from its goal: that is no move of the player's.
        const Block* block = objects[i]->GetComponent<Block>();
        if (block && !block->CanTouch()) continue;
        if (objects[i]->LocalPosition() != _shownAt[i]) return true;
    }
    return false;
}

void HintMarker::LateUpdate() {
    if (!_controller) return;
    if (_current && BoardChanged()) Hide();
    if (!Ready()) return;
    if (_controller->CanPlay()) {
        Follow();
        if (!_answer) TakeAnswer();
        ShowAnswer();
    } else {
        _pending = false;
    }
}

}  // namespace game
