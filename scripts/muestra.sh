#!/usr/bin/env bash
# Rebuilds the bundled Spanish sample datos/muestras/hola.wav: "hola, ¿cómo estás?" spoken by
# eSpeak NG's Spanish voice, resampled to 16 kHz mono 16-bit PCM with sox, with half a second of
# room before and after and a faint noise floor under it all, as a microphone would give (the
# synthesizer's own pauses are exact digital zeros, which the recogniser takes as the end of the
# input).
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
espeak-ng -v es -s 150 -w "$tmp/voz.wav" "hola, ¿cómo estás?"
sox -D "$tmp/voz.wav" -r 16000 -c 1 -b 16 -e signed-integer "$tmp/voz16.wav" pad 0.5 0.5
dur=$(soxi -D "$tmp/voz16.wav")
sox -D -n -r 16000 -c 1 -b 16 -e signed-integer "$tmp/ruido.wav" synth "$dur" whitenoise vol 0.003
sox -D -m "$tmp/voz16.wav" "$tmp/ruido.wav" -b 16 datos/muestras/hola.wav
soxi datos/muestras/hola.wav
