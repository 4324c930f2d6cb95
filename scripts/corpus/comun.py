"""Helpers shared by the corpus recipe: text normalisation, manifests, deterministic draws.

Every text ends up in the manifest in the converter's alphabet (lower-case ASCII, "'a" for an
accented vowel, "~n" for ñ, "~u" for ü), one blank between words, so the trainer only has to
split it and transcribe each word the way the application transcribes its vocabulary.
"""
import hashlib
import os
import random
import re
import subprocess

ACENTOS = {"á": "'a", "é": "'e", "í": "'i", "ó": "'o", "ú": "'u", "ñ": "~n", "ü": "~u"}
# Punctuation and symbols that only separate words; anything else (digits, foreign letters)
# makes a text unusable, because we could not say what was spoken.
SEPARADORES = set(" \t\r\n.,;:!?¡¿\"'«»()[]{}-–—…/*#@º_")

# Spanish words of one letter or without vowels are fine; the converter needs a vowel or "y".
_VOCAL = re.compile(r"[aeiouy]")


def a_conversor(texto):
    """Spanish text -> list of words in the converter's alphabet, or None when it holds
    characters we cannot pronounce with certainty (digits, foreign letters)."""
    palabras = []
    actual = []
    for c in texto.lower():
        if c in ACENTOS:
            actual.append(ACENTOS[c])
        elif "a" <= c <= "z":
            actual.append(c)
        elif c in SEPARADORES:
            if actual:
                palabras.append("".join(actual))
                actual = []
        else:
            return None
    if actual:
        palabras.append("".join(actual))
    if not palabras:
        return None
    for p in palabras:
        if not _VOCAL.search(p.replace("'", "").replace("~", "")):
            return None
    return palabras


def semilla(*partes):
    """A stable 64-bit seed from any values (Python's own hash() is salted per process)."""
    h = hashlib.sha256("\x1f".join(str(p) for p in partes).encode("utf-8")).digest()
    return int.from_bytes(h[:8], "little")


def rng(*partes):
    return random.Random(semilla(*partes))


def en_evaluacion(texto, fraccion=0.1):
    """Texts are split into training and held-out by a hash of the text, so the same text
    never lands on both sides whatever source it comes from."""
    return (semilla("particion", texto) % 1000) < fraccion * 1000


def escribir_manifiesto(ruta, filas):
    """Rows (wav path, set, speaker, converter text) as tab-separated lines, written to a
    temporary file and renamed so a crash never leaves a half manifest behind."""
    tmp = ruta + ".tmp"
    with open(tmp, "w", encoding="ascii") as f:
        for fila in filas:
            f.write("\t".join(fila) + "\n")
    os.replace(tmp, ruta)


def leer_manifiesto(ruta):
    filas = []
    with open(ruta, encoding="ascii") as f:
        for linea in f:
            partes = linea.rstrip("\n").split("\t")
            if len(partes) == 4:
                filas.append(partes)
    return filas


def sox(*args):
    """Runs sox and returns its standard error (where 'stat' reports)."""
    # -R: sox's random generator (noise, dither) starts from the same seed on every run.
    r = subprocess.run(["sox", "-R", *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("sox %s: %s" % (" ".join(args), r.stderr.decode(errors="replace")))
    return r.stderr.decode(errors="replace")


def rms_y_duracion(ruta):
    salida = sox(ruta, "-n", "stat")
    rms = dur = None
    for linea in salida.splitlines():
        if linea.startswith("RMS     amplitude:"):
            rms = float(linea.split(":")[1])
        elif linea.startswith("Length (seconds):"):
            dur = float(linea.split(":")[1])
    return rms, dur


def preparar_ruidos(carpeta, colores, frecuencia):
    """A minute of each noise colour (sox's synth types: whitenoise, pinknoise, brownnoise),
    made once in the folder with sox's repeatable generator: {colour: (path, RMS amplitude)}.
    Each recording that gets noise reads it from a drawn offset."""
    rutas = {}
    for tipo in colores:
        ruta = os.path.join(carpeta, "ruido_%s.wav" % tipo)
        if not os.path.exists(ruta):
            sox("-n", "-r", str(frecuencia), "-b", "32", "-e", "float", ruta + ".tmp.wav",
                "synth", "60", tipo)
            os.replace(ruta + ".tmp.wav", ruta)
        rutas[tipo] = (ruta, rms_y_duracion(ruta)[0])
    return rutas


class Progreso:
    """One status line on stderr: 'label  done/total  eta'."""

    def __init__(self, etiqueta, total):
        import sys
        import time
        self.sys, self.time = sys, time
        self.etiqueta, self.total, self.hechos = etiqueta, max(total, 1), 0
        self.inicio = time.time()

    def paso(self, n=1):
        self.hechos += n
        if self.hechos % 25 and self.hechos != self.total:
            return
        t = self.time.time() - self.inicio
        resta = t / self.hechos * (self.total - self.hechos) if self.hechos else 0
        self.sys.stderr.write("\r%-22s %6d/%-6d  %5.0f s, quedan %5.0f s " %
                              (self.etiqueta, self.hechos, self.total, t, resta))
        if self.hechos >= self.total:
            self.sys.stderr.write("\n")
        self.sys.stderr.flush()
