#!/usr/bin/env bash
# Rebuilds the bundled Spanish sample datos/muestras/hola.wav: "hola, ¿cómo estás?" spoken by
# eSpeak NG's Spanish voice, resampled to 16 kHz mono 16-bit PCM with sox.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
espeak-ng -v es -s 150 -w "$tmp/voz.wav" "hola, ¿cómo estás?"
sox -D "$tmp/voz.wav" -r 16000 -c 1 -b 16 -e signed-integer datos/muestras/hola.wav
soxi datos/muestras/hola.wav
