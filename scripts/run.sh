#!/usr/bin/env bash
# `make run`: starts the desktop program quorvel in its working folder.
#   bash scripts/run.sh BUILD_DIR
# The working folder (QUORVEL_TRABAJO, by default ~/.local/share/quorvel) is where the program
# reads and writes its content: on first use it receives a copy of datos/ (themes, pictures,
# recogniser files); later runs add only what is new in datos/ and keep every change the user
# made (edited scenes and themes, pictures, cms.ini), except the installed recogniser files in
# cosas/, which are refreshed when the bundled ones are newer.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$raiz/$build" ;; esac
programa="$build/bin/quorvel"
if [ ! -x "$programa" ]; then
  echo "No existe $programa: construye primero (make build)" >&2
  exit 1
fi

trabajo="${QUORVEL_TRABAJO:-${XDG_DATA_HOME:-$HOME/.local/share}/quorvel}"
mkdir -p "$trabajo"
if [ ! -e "$trabajo/.copiado" ]; then
  echo "Primera ejecución: copiando los datos a $trabajo" >&2
fi
# Content and pictures: never overwrite what is there.
for carpeta in Temas Images; do
  [ -d "$raiz/datos/$carpeta" ] && cp -R -n "$raiz/datos/$carpeta" "$trabajo/"
done
# Recogniser files: the bundled ones win when they are newer.
if [ -d "$raiz/datos/cosas" ]; then
  mkdir -p "$trabajo/cosas/tmp"
  cp -R -u "$raiz/datos/cosas/." "$trabajo/cosas/"
fi
mkdir -p "$trabajo/gui"
touch "$trabajo/.copiado"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "quorvel es un programa de escritorio y no hay pantalla (DISPLAY no está definida)." >&2
  echo "Ejecútalo en una sesión gráfica, o sin pantalla real con:" >&2
  echo "  xvfb-run -a make run" >&2
  echo "Los datos de trabajo están en $trabajo" >&2
  exit 1
fi

export RECO="${RECO:-$trabajo}"
cd "$trabajo"
exec "$programa"
