#!/usr/bin/env bash
# Makes the game's sound effects and music loop with SoX. The results are committed; run this only
# to change them (needs: sox libsox-fmt-all).
set -euo pipefail
cd "$(dirname "$0")"
R=44100
fx() { sox -n -r $R -c 1 -C 4 "$@"; }

# A soft wooden click for buttons.
fx button.ogg synth 0.09 sine 1200-600 fade q 0.002 0.09 0.07 gain -8
# A rising chime for the rating prompt.
sox -n -r $R -c 1 /tmp/r1.wav synth 0.5 pluck C5 fade 0 0.5 0.3
sox -n -r $R -c 1 /tmp/r2.wav synth 0.5 pluck E5 fade 0 0.5 0.3 pad 0.08
sox -n -r $R -c 1 /tmp/r3.wav synth 0.5 pluck G5 fade 0 0.5 0.3 pad 0.16
sox -m /tmp/r1.wav /tmp/r2.wav /tmp/r3.wav -C 4 rate.ogg gain -6
# A bright blip as a coin lands.
fx pickup.ogg synth 0.14 sine 1560-2340 fade q 0.002 0.14 0.1 gain -10
# A happy arpeggio for a clear.
sox -n -r $R -c 1 /tmp/c1.wav synth 0.18 pluck C5 fade 0 0.18 0.05
sox -n -r $R -c 1 /tmp/c2.wav synth 0.18 pluck E5 fade 0 0.18 0.05
sox -n -r $R -c 1 /tmp/c3.wav synth 0.18 pluck G5 fade 0 0.18 0.05
sox -n -r $R -c 1 /tmp/c4.wav synth 0.8 pluck C6 fade 0 0.8 0.6
sox /tmp/c1.wav /tmp/c2.wav /tmp/c3.wav /tmp/c4.wav -C 4 clear.ogg gain -4
# A whoosh up as a pet reaches the goal.
fx portal.ogg synth 0.45 sine 300-1400 fade q 0.02 0.45 0.25 tremolo 18 40 gain -8
# A muffled knock when a block meets its bound.
fx hit.ogg synth 0.08 brownnoise lowpass 900 fade q 0.001 0.08 0.06 gain -4
# A falling tone, kept for the sound player's set.
fx lose.ogg synth 0.7 sine 520-180 fade q 0.01 0.7 0.4 gain -10

# A gentle looping tune: a bass line under a plucked melody, 8 bars at 100 bpm.
beat=0.6
notes=(C4 E4 G4 E4 A3 C4 E4 C4 F3 A3 C4 A3 G3 B3 D4 G4)
bass=(C3 C3 A2 A2 F2 F2 G2 G2)
parts=()
i=0
for n in "${notes[@]}" "${notes[@]}"; do
  sox -n -r $R -c 1 "/tmp/m$i.wav" synth $beat pluck "$n" fade 0 $beat 0.3 gain -10
  parts+=("/tmp/m$i.wav"); i=$((i+1))
done
sox "${parts[@]}" /tmp/melody.wav
bparts=()
j=0
for b in "${bass[@]}" "${bass[@]}"; do
  sox -n -r $R -c 1 "/tmp/b$j.wav" synth $(echo "$beat*2" | bc) sine "$b" fade 0.05 $(echo "$beat*2" | bc) 0.3 gain -16
  bparts+=("/tmp/b$j.wav"); j=$((j+1))
done
sox "${bparts[@]}" /tmp/bass.wav
sox -m /tmp/melody.wav /tmp/bass.wav -C 3 music.ogg reverb 30 gain -2
rm -f /tmp/r?.wav /tmp/m*.wav /tmp/b*.wav /tmp/c?.wav /tmp/melody.wav /tmp/bass.wav
ls -la ./*.ogg
