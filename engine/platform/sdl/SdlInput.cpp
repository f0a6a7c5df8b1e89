/*
 * Turns SDL events into the world's pointer, keys, pause and screen size. Handle takes one event
 * at a time: keys, pauses and sizes go to the world at once, while pointer changes gather in a
 * list until Flush hands them over. One source, the mouse or a finger, owns a press from down to
 * up, and events from others are ignored meanwhile. Losing the window ends the press early, so the
 * world still gets an up for its down.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace eng {

// Three separate causes make one pause, and only a change is queued. A window that loses focus and
// is then minimised pauses once, and it resumes only when both have ended.
void SdlInput::UpdatePause(World& world) {
    bool paused = !_focused || _minimized || _background;
    if (paused == _paused) return;
    _paused = paused;
    world.QueuePause(paused);
}

// A press cut off by the window going away ends where the pointer was last seen.
void SdlInput::ReleasePointer() {
    // With no press in progress there is nothing to end, so focus loss followed by minimising
    // queues a single up.
    if (_pointerSource == PointerSource::None) return;
    _pendingPointer.push_back({2, _lastPointer});
    _pointerSource = PointerSource::None;
}

void SdlInput::DropPointer() {
    _pointerSource = PointerSource::None;
    _pendingPointer.clear();
}

void SdlInput::Flush(World& world) {
    // Arrival order is kept, so a press and release within the same pump both reach the world,
    // down first.
    for (const PendingPointer& p : _pendingPointer) {
        if (p.Kind == 0) world.QueuePointerDown(p.At);
        if (p.Kind == 1) world.QueuePointerMove(p.At);
        if (p.Kind == 2) world.QueuePointerUp(p.At);
    }
    _pendingPointer.clear();
}

void SdlInput::Pointer(int kind, Vec2 at) {
    // Kept for each event, hovering included, since ReleasePointer has no position of its own to
    // use.
    _lastPointer = at;
    // Moves between presses and releases only matter as the latest position.
    if (kind == 1 && !_pendingPointer.empty() && _pendingPointer.back().Kind == 1)
        _pendingPointer.back().At = at;
    else
        _pendingPointer.push_back({kind, at});
}

SdlInput::Outcome SdlInput::Handle(World& world, const SDL_Event& event, const SdlWindow& window) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return Outcome::Quit;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    ReleasePointer();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimized = true;
                    ReleasePointer();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _minimized = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    // The size is asked of the window because the world works in drawable pixels,
                    // which differ from the event's window units on a high-density display.
                    world.SetScreenSize(window.DrawableSize());
                    break;
                default:
                    break;
            }
            UpdatePause(world);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            _background = true;
            ReleasePointer();
            UpdatePause(world);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            _background = false;
            UpdatePause(world);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id. Taking them here would count
            // a finger twice, once as itself and once as the mouse.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (_pointerSource != PointerSource::None) break;
            _pointerSource = PointerSource::Mouse;
            Pointer(0, window.ToPixels(float(event.button.x), float(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Moves pass without a button held too, so the world can follow a hovering mouse; only
            // a finger's press shuts them out.
            if (event.motion.which == SDL_TOUCH_MOUSEID || _pointerSource == PointerSource::Finger) break;
            Pointer(1, window.ToPixels(float(event.motion.x), float(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // A release whose press was refused, or already ended by focus loss, is dropped here,
            // so the world gets no second up.
            if (_pointerSource != PointerSource::Mouse) break;
            _pointerSource = PointerSource::None;
            Pointer(2, window.ToPixels(float(event.button.x), float(event.button.y)));
            break;
        case SDL_FINGERDOWN: {
            if (_pointerSource != PointerSource::None) break;  // only the first finger is the pointer
            // Finger positions come as fractions of the window: x = 0.5 on a drawable 1920 pixels
            // wide is pixel 960.
            Vec2 size = window.DrawableSize();
            _pointerSource = PointerSource::Finger;
            _fingerId = event.tfinger.fingerId;
            Pointer(0, Vec2(event.tfinger.x * size.x, event.tfinger.y * size.y));
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Other fingers may move and lift freely during the press; only the one that began it
            // counts.
            if (_pointerSource != PointerSource::Finger || event.tfinger.fingerId != _fingerId) break;
            Vec2 size = window.DrawableSize();
            Vec2 at(event.tfinger.x * size.x, event.tfinger.y * size.y);
            if (event.type == SDL_FINGERUP) _pointerSource = PointerSource::None;
            Pointer(event.type == SDL_FINGERUP ? 2 : 1, at);
            break;
        }
        case SDL_KEYDOWN:
            // A held key sends repeats, and the world should see one press.
            if (event.key.repeat) break;
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    world.QueueKeyDown(KeyCode::Escape);
                    break;
                case SDLK_F12:
                    world.QueueKeyDown(KeyCode::F12);
                    // The world gets the key as well as the platform getting the screenshot
                    // request.
                    return Outcome::Screenshot;
                case SDLK_SPACE:
                    world.QueueKeyDown(KeyCode::Space);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    world.QueueKeyDown(KeyCode::Return);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return Outcome::None;
}

}  // namespace eng
