#!/usr/bin/env python3
"""Prints which folder includes which, for the engine, the verifier and the program, and fails
when the folders of one part include each other in a cycle.

    python3 scripts/grafo_includes.py          # from the top of the tree

An edge "search -> language (14)" means 14 #include lines in engine/search name a header of
engine/language. A header is looked for first beside the file, then in every folder of the
same part; headers of another part (sendrel.h, vesquil.h) are shown as that part's folder.
"""
import os
import re
import sys

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PARTES = ["engine", "verification", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def ficheros(parte):
    for carpeta, _, nombres in os.walk(os.path.join(RAIZ, parte)):
        for n in nombres:
            if n.endswith((".h", ".cpp")):
                ruta = os.path.join(carpeta, n)
                yield os.path.relpath(carpeta, RAIZ), n, ruta


def main():
    cabeceras = {}  # header name -> {part: folder}
    todos = []
    for parte in PARTES:
        for carpeta, nombre, ruta in ficheros(parte):
            todos.append((parte, carpeta, nombre, ruta))
            if nombre.endswith(".h"):
                cabeceras.setdefault(nombre, {})[parte] = carpeta
    aristas = {}
    for parte, carpeta, nombre, ruta in todos:
        with open(ruta, encoding="utf-8", errors="replace") as f:
            texto = f.read()
        for incluido in INCLUDE.findall(texto):
            base = os.path.basename(incluido)
            if os.path.exists(os.path.join(RAIZ, carpeta, incluido)):
                destino = carpeta
            elif base in cabeceras:
                donde = cabeceras[base]
                destino = donde.get(parte) or next(iter(donde.values()))
            else:
                continue
            if destino != carpeta:
                clave = (carpeta, destino)
                aristas[clave] = aristas.get(clave, 0) + 1
    for (origen, destino), n in sorted(aristas.items()):
        print(f"{origen} -> {destino} ({n})")
    # Cycles: a depth-first walk over the folders.
    sucesores = {}
    for origen, destino in aristas:
        sucesores.setdefault(origen, []).append(destino)
    estado, ciclos = {}, []

    def visita(nodo, camino):
        estado[nodo] = 1
        camino.append(nodo)
        for s in sorted(sucesores.get(nodo, [])):
            if estado.get(s) == 1:
                ciclos.append(camino[camino.index(s):] + [s])
            elif s not in estado:
                visita(s, camino)
        camino.pop()
        estado[nodo] = 2

    for nodo in sorted(sucesores):
        if nodo not in estado:
            visita(nodo, [])
    if ciclos:
        for c in ciclos:
            print("cycle: " + " -> ".join(c))
        return 1
    print("no cycle between folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
