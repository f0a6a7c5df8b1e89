#pragma once
// Ready settings for the game's three effects; `unit` is the size of one world (or layout) unit in
// the effect's space, so the same look works on the board and in the UI.

namespace eng {

class ParticleSystem;

// A puff of hearts that float up and fade.
void MakeHearts(ParticleSystem& system, float unit = 1.0f);
// A burst of coloured paper shot upward that tumbles down.
void MakeConfetti(ParticleSystem& system, float unit = 1.0f);
// A short ring of twinkles that shrink away.
void MakeSparkles(ParticleSystem& system, float unit = 1.0f);

}  // namespace eng
