#!/usr/bin/env bash
# Recognises a speech file (by default the bundled sample) with the shipped models and the
# greeting grammar of datos/muestras/saludo.flg. The running cepstral mean is kept in BUILD/gui.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
mkdir -p "$build/gui"
RECO="$build" exec "$build/bin/sendrel-reco" -F datos/muestras/saludo.flg "${@:-datos/muestras/hola.wav}"
