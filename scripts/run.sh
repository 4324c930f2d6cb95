#!/usr/bin/env bash
# `make run`: parameterises the bundled Spanish sample ("hola, ¿cómo estás?") with the bundled
# front-end flags and prints one observation vector per frame.
#   bash scripts/run.sh BUILD_DIR
# The running cepstral mean is kept in BUILD_DIR/run/gui/cms.ini (RECO), so repeated runs
# start from the mean the previous run left.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$raiz/$build" ;; esac
programa="$build/bin/sendrel-param"
if [ ! -x "$programa" ]; then
  echo "No existe $programa: construye primero (make build)" >&2
  exit 1
fi
export RECO="$build/run"
mkdir -p "$RECO/gui"
muestra="$raiz/datos/muestras/hola.wav"
echo "Parametrizando $muestra con $raiz/datos/param.flg" >&2
"$programa" -F "$raiz/datos/param.flg" "$muestra"
