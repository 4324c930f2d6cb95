#!/usr/bin/env bash
# Recognises a speech file (by default the bundled sample) with the shipped models and the
# greeting grammar of datos/muestras/saludo.flg. The running cepstral mean is kept in BUILD/gui
# (in RECO/gui when RECO is set).
# The engine writes its compiled grammar (".gram") beside the grammar it reads, so the grammar
# and a flags file naming it are copied to BUILD/muestras first: nothing is written into the
# source tree. Arguments replace the sample (`--microfono` listens to the capture device).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
reco=${RECO:-$build}
mkdir -p "$reco/gui" "$build/muestras"
cp datos/muestras/saludo.jsgf "$build/muestras/saludo.jsgf"
sed "s#^-g datos/muestras/saludo.jsgf#-g $build/muestras/saludo.jsgf#" datos/muestras/saludo.flg \
  > "$build/muestras/saludo.flg"
RECO="$reco" exec "$build/bin/sendrel-reco" -F "$build/muestras/saludo.flg" "${@:-datos/muestras/hola.wav}"
