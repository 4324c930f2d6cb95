#!/usr/bin/env python3
"""Real Spanish speech from two Debian packages, turned into 16 kHz mono 16-bit WAV files with
their texts in the converter's alphabet.

- tuxpaint-stamps-default: spoken picture descriptions (one adult female speaker); text from the
  "es.utf8=" line of each stamp's .txt file. The recordings are overdriven: decode to float,
  bring the peak to 0.98, then resample.
- drascula-spanish + drascula: acted game dialogue by several actors, unsigned 8-bit mono at
  11 025 Hz; the texts are read from drascula.dat (big-endian tables, code page 850).

Neither was checked against its audio, so lines are filtered by speaking rate (characters per
second far from the source's median mean a different text) and by content (no letters, digits,
laughter). The trainer's forced alignment drops what still does not fit.

Usage: humanos.py EXTRACTED_PACKAGES_DIR OUT_DIR [--jobs 2]
Writes OUT_DIR/wav/{t,d}*.wav and OUT_DIR/humanos.tsv.
"""
import argparse
import concurrent.futures
import glob
import os
import statistics
import struct
import sys

import comun

RATE = 16000


# ---- drascula.dat ---------------------------------------------------------------------------
TABLAS = [4, 4, 4, 2, 4, 2, 4, 2, 2, 20, 20, 10, 8]
ARRAYS = ["text", "textd", "textb", "textbj", "texte", "texti", "textl", "textp", "textt",
          "textvb"]
PREFIJOS = {"": "text", "D": "textd", "I": "texti", "T": "textt", "BJ": "textbj", "P": "textp",
            "B": "textb", "VB": "textvb", "L": "textl", "E": "texte"}
ESPANOL = 1


class Truncado(Exception):
    pass


def _u16(d, p):
    if p + 2 > len(d):
        raise Truncado()
    return struct.unpack_from(">H", d, p)[0]


def textos_drascula(ruta):
    """{array name: [Spanish strings]} from drascula.dat; an empty dict if it is malformed."""
    d = open(ruta, "rb").read()
    try:
        p = 9
        for tam in TABLAS:
            p += 2 + _u16(d, p) * tam
        idiomas = _u16(d, p)
        p += 2
        res = {}
        for nombre in ARRAYS:
            cuenta = _u16(d, p)
            p += 2
            for idioma in range(idiomas):
                total = _u16(d, p)
                p += 2
                bloque = d[p:p + total]
                p += total
                if idioma != ESPANOL:
                    continue
                q, cadenas = 2, []
                while q + 2 <= len(bloque) and len(cadenas) < cuenta:
                    largo = struct.unpack_from(">H", bloque, q)[0]
                    if largo < 2:
                        break
                    cadenas.append(bloque[q + 2:q + largo].split(b"\0")[0].decode("cp850"))
                    q += largo
                res[nombre] = cadenas
        return res
    except Truncado:
        return {}


def lineas_drascula(base):
    datos = glob.glob(os.path.join(base, "drascula_*", "usr/share/scummvm/drascula/en/drascula.dat"))
    audio = glob.glob(os.path.join(base, "drascula-spanish_*", "usr/share/scummvm/drascula/es"))
    if not datos or not audio:
        return []
    textos = textos_drascula(datos[0])
    res = []
    for ruta in sorted(glob.glob(os.path.join(audio[0], "*.ALS"))):
        nombre = os.path.basename(ruta)[:-4]
        prefijo = nombre.rstrip("0123456789")
        numero = nombre[len(prefijo):]
        if prefijo not in PREFIJOS or not numero:
            continue
        cadenas = textos.get(PREFIJOS[prefijo], [])
        i = int(numero)
        if i >= len(cadenas):
            continue
        texto = cadenas[i].replace("º", " ")
        # Prefix groups are characters, and so (mostly) actors.
        res.append(("d_" + nombre, ruta, texto, "dras:" + (prefijo or "N")))
    return res


def lineas_tuxpaint(base):
    res = []
    for ogg in sorted(glob.glob(os.path.join(base, "tuxpaint-stamps-default_*", "usr/share/tuxpaint/stamps", "**", "*_desc_es.ogg"), recursive=True)):
        txt = ogg[:-len("_desc_es.ogg")] + ".txt"
        if not os.path.exists(txt):
            continue
        texto = None
        with open(txt, encoding="utf-8", errors="replace") as f:
            for linea in f:
                if linea.startswith("es.utf8="):
                    texto = linea[len("es.utf8="):].strip()
                    break
        if texto:
            nombre = "t_" + os.path.relpath(ogg, base).replace("/", "_")[-60:-4]
            res.append((nombre, ogg, texto, "tux:1"))
    return res


def muestras_als(datos):
    """The sound of a game voice file. The files are the data of a RIFF wave cut out with what
    followed it: most end with the wave's "fact" chunk, and after an odd number of samples with
    the pad byte before it (0, the most negative sample). Kept, those bytes are a full-scale
    click at the end of every line, which the models would learn as part of these speakers and
    the evaluation would hear as a filler after every answer."""
    i = datos.rfind(b"fact", max(0, len(datos) - 64))
    if i >= 0 and i + 8 + int.from_bytes(datos[i + 4:i + 8], "little") == len(datos):
        datos = datos[:i]
    if datos.endswith(b"\x00"):
        datos = datos[:-1]
    return datos


def convertir(trabajo):
    nombre, origen, salida = trabajo
    if not os.path.exists(salida):
        tmp = salida + ".tmp.wav"
        if origen.endswith(".ogg"):
            comun.sox(origen, "-b", "32", "-e", "float", tmp + ".f.wav", "remix", "-")
            comun.sox(tmp + ".f.wav", "-r", str(RATE), "-b", "16", tmp, "gain", "-n", "-0.2",
                      "rate", "-v", str(RATE), "dither")
            os.remove(tmp + ".f.wav")
        else:
            crudo = tmp + ".u8"
            with open(origen, "rb") as f, open(crudo, "wb") as g:
                g.write(muestras_als(f.read()))
            # 8-bit silence is exactly 128, i.e. digital zero after conversion: the dither keeps
            # the log energy finite.
            comun.sox("-t", "raw", "-r", "11025", "-e", "unsigned", "-b", "8", "-c", "1", crudo,
                      "-r", str(RATE), "-b", "16", tmp, "rate", "-v", str(RATE), "dither", "-s")
            os.remove(crudo)
        os.replace(tmp, salida)
    _, dur = comun.rms_y_duracion(salida)
    return dur


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("paquetes")
    ap.add_argument("salida")
    ap.add_argument("--jobs", type=int, default=2)
    a = ap.parse_args()
    os.makedirs(os.path.join(a.salida, "wav"), exist_ok=True)

    candidatos = []
    for nombre, origen, texto, hablante in lineas_tuxpaint(a.paquetes) + lineas_drascula(a.paquetes):
        conv = comun.a_conversor(texto)
        if conv is None or len(conv) > 60:
            continue
        letras = sum(len(w.replace("'", "").replace("~", "")) for w in conv)
        if letras < 4:
            continue  # interjections, laughter
        candidatos.append((nombre, origen, conv, letras, hablante))
    if not candidatos:
        sys.exit("no speech found under " + a.paquetes)

    progreso = comun.Progreso("voz humana", len(candidatos))
    trabajos = [(n, o, os.path.join(a.salida, "wav", n + ".wav")) for n, o, _, _, _ in candidatos]
    duraciones = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as ex:
        for d in ex.map(convertir, trabajos):
            duraciones.append(d)
            progreso.paso()

    # Speaking rate, per source (the actors and the narrator speak at different rates).
    filas, descartadas, horas = [], 0, 0.0
    for fuente in ("tux", "dras"):
        idx = [i for i, c in enumerate(candidatos) if c[4].startswith(fuente)]
        if not idx:
            continue
        tasas = {i: candidatos[i][3] / max(duraciones[i], 0.05) for i in idx}
        mediana = statistics.median(tasas.values())
        for i in idx:
            nombre, _, conv, _, hablante = candidatos[i]
            if not (0.55 * mediana <= tasas[i] <= 1.6 * mediana) or duraciones[i] > 20:
                descartadas += 1
                continue
            texto = " ".join(conv)
            conjunto = "evaluacion" if comun.en_evaluacion(texto) else "entrenamiento"
            filas.append((os.path.abspath(trabajos[i][2]), conjunto, hablante, texto))
            horas += duraciones[i] / 3600
    comun.escribir_manifiesto(os.path.join(a.salida, "humanos.tsv"), filas)
    print("voz humana: %d lineas (%.2f h), %d descartadas por velocidad" %
          (len(filas), horas, descartadas), file=sys.stderr)


if __name__ == "__main__":
    main()
