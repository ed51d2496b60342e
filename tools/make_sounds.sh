#!/usr/bin/env bash
# Makes the game's sounds with sox and writes them to assets/Audio/:
#   music.ogg   a calm loop in D minor, 32 s (eight chords of 4 s), seamless
#   button.wav  the short tap of a button
#   right.wav   a bright rising chime for a right answer
#   wrong.wav   a low falling thud for a wrong answer
# Needs sox with Ogg Vorbis support (Debian: sox libsox-fmt-all). Run from anywhere:
#   tools/make_sounds.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/assets/Audio"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
chord=4                  # seconds a chord lasts
cycle=$((chord * 8))     # the loop's length
n=0

# note START SECONDS KIND SEMITONES_FROM_A4 VOLUME: one sound, silent up to its start.
note() {
    local start=$1 len=$2 kind=$3 pitch=$4 vol=$5 f
    f=$(printf '%s/n%04d.wav' "$work" "$n")
    n=$((n + 1))
    case $kind in
        pad) sox -q -n -r $rate -c 1 "$f" synth "$len" triangle "%$pitch" lowpass 1400 \
                 fade h 1.4 "$len" 1.6 vol "$vol" pad "$start" ;;
        bass) sox -q -n -r $rate -c 1 "$f" synth "$len" sine "%$pitch" \
                 fade h 1.2 "$len" 1.6 vol "$vol" pad "$start" ;;
        pluck) sox -q -n -r $rate -c 1 "$f" synth "$len" pluck "%$pitch" lowpass 3200 \
                 fade q 0.004 "$len" 1.8 vol "$vol" pad "$start" ;;
    esac
}

# Bass and three voices of each chord, in semitones from A4.
chords=(
    "-31 -19 -16 -12"   # Dm
    "-35 -23 -19 -16"   # Bb
    "-28 -16 -12 -9"    # F
    "-33 -21 -17 -14"   # C
    "-31 -19 -16 -12"   # Dm
    "-26 -14 -11 -7"    # Gm
    "-35 -23 -19 -16"   # Bb
    "-24 -12 -8 -5"     # A, which leads back to the first chord
)
# The tune over each chord: offset:pitch pairs.
tune=(
    "0:5 2:0"
    "0:5 2:-4 3:1"
    "0:3 2:0"
    "0:-2 2:-5 3:-2"
    "0:-4 1:0 2:5"
    "0:5 2:1"
    "0:-4 2:5 3:3"
    "0:4 2:-5 3:0"
)

# Two rounds back to back; the second one, which already carries the tails of the first
# (reverb, ringing notes), is the loop: its end runs into its start without a seam.
for round in 0 1; do
    for i in "${!chords[@]}"; do
        t=$((round * cycle + i * chord))
        read -r bass a b c <<<"${chords[$i]}"
        note "$t" 4.8 bass "$bass" 0.5
        for v in $a $b $c; do note "$t" 4.8 pad "$v" 0.22; done
        for step in ${tune[$i]}; do
            note "$((t + ${step%%:*}))" 2.6 pluck "${step#*:}" 0.55
        done
    done
done

sox -q -m "$work"/n*.wav "$work/mix.wav" reverb 45 50 70 gain -n -4
first=$((cycle * rate))
sox -q "$work/mix.wav" "$work/loop.wav" trim "${first}s" "${first}s"
sox -q "$work/loop.wav" -C 4 "$out/music.ogg"

# A soft wooden tap: a high pluck over a short low knock.
sox -q -n -r $rate -c 1 "$work/tap.wav" synth 0.14 pluck %15 fade q 0.002 0.14 0.12 vol 0.6
sox -q -n -r $rate -c 1 "$work/knock.wav" synth 0.06 sine 220 fade q 0.002 0.06 0.05 vol 0.5
sox -q -m "$work/tap.wav" "$work/knock.wav" -b 16 "$out/button.wav" gain -n -3 fade q 0 0.14 0.03

# Right: two plucked notes a fourth apart, then the octave, rising and ringing out.
sox -q -n -r $rate -c 1 "$work/r1.wav" synth 0.5 pluck %3 fade q 0.002 0.5 0.4 vol 0.5
sox -q -n -r $rate -c 1 "$work/r2.wav" synth 0.5 pluck %8 fade q 0.002 0.5 0.4 vol 0.5 pad 0.09
sox -q -n -r $rate -c 1 "$work/r3.wav" synth 0.6 pluck %15 fade q 0.002 0.6 0.5 vol 0.45 pad 0.18
sox -q -m "$work/r1.wav" "$work/r2.wav" "$work/r3.wav" -b 16 "$out/right.wav" reverb 20 gain -n -3 fade q 0 0.78 0.2

# Wrong: two soft low notes falling a tritone, muffled, with the knock under the first.
sox -q -n -r $rate -c 1 "$work/w1.wav" synth 0.25 triangle %-17 lowpass 900 fade q 0.005 0.25 0.12 vol 0.6
sox -q -n -r $rate -c 1 "$work/w2.wav" synth 0.4 triangle %-23 lowpass 700 fade q 0.005 0.4 0.3 vol 0.6 pad 0.2
sox -q -m "$work/w1.wav" "$work/w2.wav" "$work/knock.wav" -b 16 "$out/wrong.wav" gain -n -3 fade q 0 0.6 0.15

soxi "$out/music.ogg" "$out/button.wav" "$out/right.wav" "$out/wrong.wav" | grep -E '^(Input File|Duration|Channels|Sample Rate)'
