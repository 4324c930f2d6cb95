#!/usr/bin/env python3
"""Speaks every text of textos.tsv with eSpeak NG and degrades it the way a microphone in a
room would, giving 16 kHz mono 16-bit WAV files and a manifest.

Each text is spoken once, by one voice (es or es-419), one variant, one speed and one pitch
drawn from its own seed; the audio then gets, by draw: band-limiting like old 11 kHz
recordings, a little reverberation, a gain, leading and trailing silence of varying length,
and noise (white, pink or brown) at a signal-to-noise ratio between 5 and 40 dB. Silence is
never digital zero, since the recogniser's log energy has no floor there.

Held-out texts (comun.en_evaluacion) are spoken only by held-out variants, training texts
only by the others, so evaluation meets neither the texts nor the voices of training.

Usage: sintetizar.py textos.tsv OUT_DIR [--jobs 2] [--limite N]
Writes OUT_DIR/wav/sNNNNN.wav and OUT_DIR/sinteticos.tsv.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

import comun

# Variants whose sound is deliberately unnatural (robots, whisper, monsters) teach nothing
# a learner's voice has.
EXCLUIDAS = {"Demonic", "UniRobot", "anikaRobot", "whisper", "whisperf", "announcer", "fast",
             "robosoft", "robosoft2", "robosoft3", "robosoft4", "robosoft5", "robosoft6",
             "robosoft7", "robosoft8", "Tweaky", "croak", "Storm", "kaukovalta"}
VOCES = ["es", "es-419"]
RUIDOS = ["whitenoise", "pinknoise", "brownnoise"]
RATE = 16000


def variantes():
    r = subprocess.run(["espeak-ng", "--voices=variant"], stdout=subprocess.PIPE, check=True)
    vs = []
    for linea in r.stdout.decode().splitlines()[1:]:
        campos = linea.split()
        if len(campos) >= 5:
            v = campos[4].replace("!v/", "")
            if v not in EXCLUIDAS:
                vs.append(v)
    vs = sorted(set(vs))
    # One variant in six is kept for evaluation only.
    evaluacion = [v for v in vs if comun.semilla("voz", v) % 6 == 0]
    return [v for v in vs if v not in evaluacion], evaluacion


def sintetizar(trabajo):
    indice, texto, conjunto, variante_list, salida, ruidos = trabajo
    r = comun.rng("sintesis", indice, texto)
    voz = r.choice(VOCES)
    variante = r.choice(variante_list)
    velocidad = r.randint(120, 210)
    tono = r.randint(25, 80)
    hablante = "%s+%s" % (voz, variante)
    if os.path.exists(salida):
        return (salida, conjunto, "sint:" + hablante)
    with tempfile.TemporaryDirectory(prefix="sint") as tmp:
        crudo = os.path.join(tmp, "a.wav")
        limpio = os.path.join(tmp, "b.wav")
        subprocess.run(["espeak-ng", "-v", hablante, "-s", str(velocidad), "-p", str(tono),
                        "-w", crudo, "--", texto], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        efectos = ["rate", "-v", str(RATE)]
        if r.random() < 0.25:  # telephone-like or 11 kHz-like band limit
            efectos = ["rate", "-v", "11025", "rate", "-v", str(RATE)] if r.random() < 0.6 \
                else ["sinc", "-%d" % r.randint(3400, 5000), "rate", "-v", str(RATE)]
        if r.random() < 0.3:
            efectos += ["reverb", str(r.randint(10, 40)), "50", str(r.randint(10, 40))]
            efectos += ["channels", "1"]
        efectos += ["gain", "-n", "%.1f" % -r.uniform(1.0, 18.0)]
        comun.sox(crudo, "-b", "32", "-e", "float", limpio, *efectos)
        rms, dur = comun.rms_y_duracion(limpio)
        antes, despues = r.uniform(0.1, 0.9), r.uniform(0.1, 0.9)
        total = antes + dur + despues
        tipo = r.choice(RUIDOS)
        snr = r.choice([40, 30, 25, 20, 15, 10, 5]) if r.random() < 0.85 else 50
        ruta_ruido, rms_ruido = ruidos[tipo]
        factor = (rms / (10 ** (snr / 20.0))) / max(rms_ruido, 1e-9)
        desde = r.uniform(0, max(0.0, 59.0 - total))
        comun.sox("-m", "-v", "1",
                  "|sox %s -p pad %.3f %.3f" % (limpio, antes, despues),
                  "-v", "%.6f" % factor,
                  "|sox %s -p trim %.3f %.3f" % (ruta_ruido, desde, total),
                  "-r", str(RATE), "-b", "16", "-c", "1", salida + ".tmp.wav")
        os.replace(salida + ".tmp.wav", salida)
    return (salida, conjunto, "sint:" + hablante)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("textos")
    ap.add_argument("salida")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--limite", type=int, default=0, help="only the first N texts (tests)")
    a = ap.parse_args()
    os.makedirs(os.path.join(a.salida, "wav"), exist_ok=True)
    entreno_v, eval_v = variantes()
    ruidos = comun.preparar_ruidos(a.salida, RUIDOS, RATE)
    trabajos = []
    with open(a.textos, encoding="utf-8") as f:
        for i, linea in enumerate(f):
            if a.limite and i >= a.limite:
                break
            _, texto = linea.rstrip("\n").split("\t", 1)
            conv = comun.a_conversor(texto)
            if conv is None:
                continue
            ev = comun.en_evaluacion(" ".join(conv))
            trabajos.append((i, texto, "evaluacion" if ev else "entrenamiento",
                             eval_v if ev else entreno_v,
                             os.path.join(a.salida, "wav", "s%05d.wav" % i), ruidos))
    progreso = comun.Progreso("sintesis", len(trabajos))
    filas = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as ex:
        for t, res in zip(trabajos, ex.map(sintetizar, trabajos)):
            ruta, conjunto, hablante = res
            filas.append((os.path.abspath(ruta), conjunto, hablante,
                          " ".join(comun.a_conversor(t[1]))))
            progreso.paso()
    comun.escribir_manifiesto(os.path.join(a.salida, "sinteticos.tsv"), filas)
    print("voces de entrenamiento: %d variantes x %d; de evaluacion: %s" %
          (len(entreno_v), len(VOCES), " ".join(eval_v)), file=sys.stderr)


if __name__ == "__main__":
    main()
