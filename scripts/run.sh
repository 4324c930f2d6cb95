#!/usr/bin/env bash
# `make run`: starts the desktop program quorvel in its working folder.
#   bash scripts/run.sh BUILD_DIR [JOBS [CMAKE OPTIONS...]]
# The working folder (QUORVEL_TRABAJO, by default ~/.local/share/quorvel) is where the program
# reads and writes its content: on first use it receives a copy of datos/ (themes, pictures,
# recogniser files); later runs add only what is new in datos/ and keep every change the user
# made (edited scenes and themes, pictures, cms.ini), except the installed recogniser files in
# cosas/, which are refreshed when the bundled ones are newer.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
jobs="${2:-2}"
shift $(( $# > 2 ? 2 : $# ))
case "$build" in /*) ;; *) build="$raiz/$build" ;; esac
programa="$build/bin/quorvel"
trabajo="${QUORVEL_TRABAJO:-${XDG_DATA_HOME:-$HOME/.local/share}/quorvel}"

# Without a display the program cannot open its window: say so at once, before installing,
# building or creating anything. That is an answer, not a failure, so make adds nothing to it.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "quorvel es un programa de escritorio y no hay pantalla (DISPLAY no está definida)." >&2
  echo "Ejecútalo en una sesión gráfica, o sin pantalla real con:" >&2
  echo "  xvfb-run -a make run" >&2
  exit 0
fi

# Packages and build, quietly: their output goes to a log, shown only when something fails.
mkdir -p "$build"
registro="$build/make-run.log"
if ! { bash "$raiz/scripts/install-deps.sh" &&
       cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" &&
       cmake --build "$build" -j"$jobs"; } >"$registro" 2>&1; then
  tail -n 40 "$registro" >&2
  echo "No se pudo construir quorvel; la salida completa está en $registro" >&2
  exit 1
fi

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

export RECO="${RECO:-$trabajo}"
cd "$trabajo"
exec "$programa"
