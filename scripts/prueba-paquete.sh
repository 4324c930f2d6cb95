#!/usr/bin/env bash
# `make package-test`: the Debian package, used as a family and a developer would use it.
#   bash scripts/prueba-paquete.sh BUILD_DIR
# Installs BUILD_DIR/zuvela_*.deb into this machine with apt, checks the menu entry and the
# AppStream file, compiles the README's example program against the installed library with
# nothing but `pkg-config --cflags --libs sendrel` and runs it on the installed sample, starts
# quorvel from its menu entry under Xvfb as a new user for a few seconds, then purges the package
# and checks that no file of it is left. Needs root (or sudo); refuses to touch a zuvela that was
# installed before it started.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$raiz/$build" ;; esac

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
paquete=zuvela

shopt -s nullglob
debs=("$build"/${paquete}_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "Se esperaba un paquete en $build (make package): ${debs[*]:-ninguno}" >&2; exit 1; }
deb="${debs[0]}"
if dpkg-query -W -f='${Status}' "$paquete" 2>/dev/null | grep -q 'installed'; then
  echo "$paquete ya está instalado en esta máquina; esta prueba no lo toca (quítalo con apt-get purge $paquete)" >&2
  exit 1
fi

tmp="$(mktemp -d)"
instalado=0
limpiar() {
  [ "$instalado" -eq 1 ] && "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$paquete" >/dev/null 2>&1
  rm -rf "$tmp"
}
trap limpiar EXIT
fallo() { echo "FALLO: $*" >&2; exit 1; }
paso() { echo "== $*"; }

# Every file and folder under the places the package installs to, before it is installed.
lugares=(/usr/bin /usr/include /usr/lib /usr/share/quorvel /usr/share/applications /usr/share/icons/hicolor
         /usr/share/metainfo /usr/share/man/man1 /usr/share/doc)
inventario() { { find "${lugares[@]}" 2>/dev/null || true; } | LC_ALL=C sort; }  # some are absent
inventario > "$tmp/antes"

paso "Instalando $(basename "$deb")"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$tmp/apt.log" 2>&1 \
  || { cat "$tmp/apt.log" >&2; fallo "apt-get no pudo instalar el paquete"; }
instalado=1
dpkg-query -L "$paquete" > "$tmp/ficheros"
echo "   $(wc -l < "$tmp/ficheros") rutas; depende de: $(dpkg-query -W -f='${Depends}' "$paquete")"

paso "Entrada de menú y metadatos AppStream"
escritorio=/usr/share/applications/org.zuvela.Quorvel.desktop
desktop-file-validate "$escritorio" || fallo "la entrada de menú no es válida"
appstreamcli validate --no-net --pedantic /usr/share/metainfo/org.zuvela.Quorvel.metainfo.xml \
  || fallo "los metadatos AppStream no son válidos"
dpkg-deb -c "$deb" | awk '{print $NF}' > "$tmp/contenido"
for p in quorvel brontal sendrel-reco sendrel-param sendrel-g2p sendrel-entrenar; do
  [ -x "/usr/bin/$p" ] || fallo "falta /usr/bin/$p"
  grep -qx "./usr/share/man/man1/$p.1.gz" "$tmp/contenido" || fallo "falta la página de manual de $p"
done

paso "Programa de ejemplo del README contra la biblioteca instalada"
mkdir -p "$tmp/ejemplo"
# The README's first C block is the example program.
awk '/^```c$/ {dentro=1; next} dentro && /^```$/ {exit} dentro {print}' "$raiz/README.md" > "$tmp/ejemplo/ejemplo.c"
[ -s "$tmp/ejemplo/ejemplo.c" ] || fallo "no hay programa de ejemplo en README.md"
(
  cd "$tmp/ejemplo"
  # shellcheck disable=SC2046
  cc -Wall -o ejemplo ejemplo.c $(pkg-config --cflags --libs sendrel)
  # /lib and /usr/lib are one folder on Debian 12: the loader may name either.
  cargada="$(ldd ./ejemplo | awk '$1 == "libsendrel.so.1" {print $3}')"
  [ -n "$cargada" ] && [ "$(readlink -f "$cargada")" = "$(readlink -f "$(pkg-config --variable=libdir sendrel)/libsendrel.so.1")" ] \
    || fallo "el ejemplo no usa la biblioteca instalada: $(ldd ./ejemplo | grep sendrel)"
  muestras="$(pkg-config --variable=datadir sendrel)/quorvel/muestras"
  mkdir -p gui
  # The engine writes its compiled grammar (.gram) beside the grammar it reads: the example
  # works on a copy of the sample's grammar, as the README says, never in the installed tree.
  cp "$muestras/saludo.jsgf" .
  sed "s#^-g .*saludo\.jsgf#-g $PWD/saludo.jsgf#" "$muestras/saludo.flg" > saludo.flg
  RECO="$PWD" ./ejemplo saludo.flg "$muestras/hola.wav" > salida.txt \
    || { cat salida.txt >&2; fallo "el ejemplo terminó con error"; }
  frase="$(grep -a '^frase: ' salida.txt | iconv -f WINDOWS-1252 -t UTF-8)"
  echo "   frase reconocida: $frase"
  case "$frase" in *"hola cómo estás"*) ;; *) fallo "el ejemplo no reconoció 'hola cómo estás'" ;; esac
)

paso "quorvel desde su entrada de menú, bajo Xvfb, como un usuario nuevo"
orden="$(sed -n 's/^Exec=//p' "$escritorio" | sed 's/ %[fFuUick]//g')"
casa="$tmp/casa"
mkdir -p "$casa"
env -i PATH=/usr/bin:/bin HOME="$casa" LANG=C.UTF-8 SENDREL_SALIDA=nulo \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    '"$orden"' & programa=$!
    sleep 8
    xwininfo -root -tree > "$HOME/ventanas.txt"
    kill -0 "$programa" || exit 3
    kill "$programa"; wait "$programa" || true' \
  || fallo "quorvel no siguió en marcha (código $?)"
grep -q 'Zuvela!"' "$casa/ventanas.txt" || { cat "$casa/ventanas.txt" >&2; fallo "no se vio la ventana principal"; }
! grep -q '"Error"' "$casa/ventanas.txt" || fallo "quorvel mostró un error al arrancar"
trabajo="$casa/.local/share/quorvel"
for carpeta in Temas Images; do
  diff -r "/usr/share/quorvel/$carpeta" "$trabajo/$carpeta" >/dev/null || fallo "no se copió $carpeta a $trabajo"
done
[ "$(readlink "$trabajo/cosas/modelo_Tesu.cdhmm")" = /usr/share/quorvel/cosas/modelo_Tesu.cdhmm ] \
  || fallo "los modelos no se leen de la carpeta de datos"
[ "$(readlink "$trabajo/cosas/practica")" = /usr/share/quorvel/cosas/practica ] \
  || fallo "los modelos de la practica no se leen de la carpeta de datos"
[ "$(readlink "$trabajo/cosas/tmp")" = "$casa/.cache/quorvel/tmp" ] || fallo "cosas/tmp no está en la caché"
[ -f "$casa/.cache/quorvel/tmp/lista_params.gui" ] || fallo "falta lista_params.gui en la caché"
echo "   ventana principal vista; carpeta de trabajo $(du -sh "$trabajo" | cut -f1), modelos enlazados"

paso "Quitando el paquete"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$paquete" >/dev/null
instalado=0
! dpkg-query -W "$paquete" >/dev/null 2>&1 || fallo "dpkg aún conoce $paquete"
# No file of the package is left; its own folders show in the inventory (shared ones stay).
while IFS= read -r ruta; do
  if { [ -e "$ruta" ] || [ -L "$ruta" ]; } && ! [ -d "$ruta" ]; then fallo "quedó $ruta"; fi
done < "$tmp/ficheros"
inventario > "$tmp/despues"
if ! diff "$tmp/antes" "$tmp/despues" > "$tmp/diferencia"; then
  cat "$tmp/diferencia" >&2
  fallo "la máquina no quedó como estaba"
fi
echo "== Paquete instalado, usado y quitado sin dejar nada"
