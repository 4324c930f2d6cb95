#!/usr/bin/env python3
"""More voices and channels from the same recordings, so the models meet speakers and
microphones they were never given:

- speed perturbation of the human recordings (sox "speed" 0.8, 0.9, 1.1 and 1.2: tempo and pitch
  move together, and the formants with them, much as a shorter or longer vocal tract moves them);
- a telephone band (300-3400 Hz, as a cheap headset gives it) over every human and synthetic
  training recording, so that a narrow band is not one speaker's trait;
- the faster human copies (1.1 and 1.2) through the telephone band as well: the human voices
  are mostly men's, and a shorter vocal tract heard through a narrow band is what an unheard
  woman or child on a cheap headset sounds like;
- every synthetic training recording overdriven and then through the telephone band
  (saturadotel: a shouting child on a cheap headset): the one woman among the human recordings
  is clipped at the source, and through a narrow band nothing else in training sounded like
  her. On synthetic voices, many of them, clipping is a channel's trait rather than one
  speaker's (on the human recordings it made the models pass more wrong answers).

Every copy keeps its source's set and texts; its speaker is the source's with "+" and the kind
of copy, so a fold that holds a speaker out leaves out the copies too. Draws come from a hash of
the file name: a run is repeatable.

Other classes, out of the default because they did not pay (CORPUS.md): v1.3 and v1.3tel,
eco (a room's reverberation), mic (a cheap microphone's colouring), agudo and agudotel (a
higher voice on the 1.1 copy), saturado and saturadotel of the human recordings (an overdriven
input, as recorded and through the telephone band), ruido and ruidotel (room noise under a human
recording, as the synthetic speech has it, as recorded and through the telephone band).

Usage: aumentar.py CORPUS_TSV OUT_DIR [--jobs 2] [--clases v0.8,v0.9,v1.1,v1.2,tel,v1.1tel,v1.2tel]
                  [--sinteticos 1.0] [--clases-sinteticas tel,saturadotel]
                  [--manifiesto aumentados.tsv]
Writes OUT_DIR/wav/*.wav and the manifest OUT_DIR/aumentados.tsv of the copies.
"""
import argparse
import concurrent.futures
import os
import sys

import comun

RATE = 16000
EFECTOS = {
    "v0.8": ["speed", "0.8", "rate", "-v", str(RATE)],
    "v0.9": ["speed", "0.9", "rate", "-v", str(RATE)],
    "v1.1": ["speed", "1.1", "rate", "-v", str(RATE)],
    "v1.2": ["speed", "1.2", "rate", "-v", str(RATE)],
    "v1.3": ["speed", "1.3", "rate", "-v", str(RATE)],
    # a higher voice on a shorter tract: pitch 400 cents up on top of the 1.1 speed, so the
    # harmonics lie as far apart as a woman's or a child's
    "agudo": ["speed", "1.1", "pitch", "400", "rate", "-v", str(RATE)],
    "tel": ["sinc", "300-3400"],
    # a room's reverberation, as a microphone a metre away hears it
    "eco": ["reverb", "30", "50", "40", "channels", "1", "gain", "-n", "-1"],
}
# A copy at another speed heard through the telephone band.
for _v in ("0.8", "0.9", "1.1", "1.2", "1.3"):
    EFECTOS["v%stel" % _v] = EFECTOS["v" + _v] + EFECTOS["tel"]
EFECTOS["agudotel"] = EFECTOS["agudo"] + EFECTOS["tel"]


def microfono_barato(nombre):
    """A cheap microphone's colouring, drawn for one file: a low cut between 80 and 250 Hz, a
    high cut between 4 and 7 kHz and two resonances or dips of up to 8 dB between 300 Hz and
    4 kHz."""
    azar = comun.rng("microfono", nombre)
    efectos = ["highpass", "%d" % azar.uniform(80, 250), "lowpass", "%d" % azar.uniform(4000, 7000)]
    for _ in range(2):
        efectos += ["equalizer", "%d" % azar.uniform(300, 4000), "1o", "%.1f" % azar.uniform(-8, 8)]
    return efectos + ["gain", "-n", "-1"]


def saturado(nombre):
    """An overdriven microphone or sound card: the recording at its peak, then 6 to 20 dB more
    gain, drawn for one file, so that its loudest parts are cut flat at full scale (a shouting
    child on a cheap headset; the one woman among the human recordings is clipped so)."""
    azar = comun.rng("saturado", nombre)
    return ["gain", "-n", "0", "gain", "%.1f" % azar.uniform(6, 20)]


def saturado_tel(nombre):
    """The overdriven recording heard through the telephone band."""
    return saturado(nombre) + EFECTOS["tel"]


# Classes whose effects are drawn for each file.
EFECTOS_POR_FICHERO = {"mic": microfono_barato, "saturado": saturado, "saturadotel": saturado_tel}


# Room noise under a copy (classes ruido and ruidotel): a minute of each colour, made once in
# the output folder by main(), as the synthetic speech has it.
COLORES_RUIDO = ["whitenoise", "pinknoise", "brownnoise"]
RUIDOS = {}


def copiar_con_ruido(origen, salida, clase):
    """The recording with room noise under it at 10 to 30 dB signal-to-noise ratio, a colour
    and a stretch of the noise drawn for the file; through the telephone band for ruidotel."""
    azar = comun.rng("ruido", os.path.basename(salida))
    tipo = azar.choice(COLORES_RUIDO)
    snr = azar.choice([30, 25, 20, 15, 10])
    rms, dur = comun.rms_y_duracion(origen)
    ruta, rms_ruido = RUIDOS[tipo]
    factor = (rms / (10 ** (snr / 20.0))) / max(rms_ruido, 1e-9)
    desde = azar.uniform(0, max(0.0, 59.0 - dur))
    comun.sox("-m", "-v", "1", "|sox %s -r %d -p" % (origen, RATE),
              "-v", "%.6f" % factor, "|sox %s -p trim %.3f %.3f" % (ruta, desde, dur),
              "-b", "16", "-r", str(RATE), "-c", "1", salida + ".tmp.wav",
              *(EFECTOS["tel"] if clase == "ruidotel" else []))


def efectos_de(clase, nombre):
    sorteo = EFECTOS_POR_FICHERO.get(clase)
    return sorteo(nombre) if sorteo else EFECTOS[clase]


def copiar(trabajo):
    origen, salida, clase = trabajo
    if not os.path.exists(salida):
        if clase in ("ruido", "ruidotel"):
            copiar_con_ruido(origen, salida, clase)
        else:
            comun.sox(origen, "-b", "16", "-r", str(RATE), salida + ".tmp.wav",
                      *efectos_de(clase, os.path.basename(salida)))
        os.replace(salida + ".tmp.wav", salida)
    return salida


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("corpus")
    ap.add_argument("salida")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--clases", default="v0.8,v0.9,v1.1,v1.2,tel,v1.1tel,v1.2tel")
    ap.add_argument("--sinteticos", type=float, default=1.0,
                    help="share of synthetic training files that get copies")
    ap.add_argument("--clases-sinteticas", default="tel,saturadotel",
                    help="classes copied from synthetic training files (of that share)")
    ap.add_argument("--manifiesto", default="aumentados.tsv")
    a = ap.parse_args()
    clases = [c for c in a.clases.split(",") if c]
    sinteticas = [c for c in a.clases_sinteticas.split(",") if c]
    for c in clases + sinteticas:
        if c not in EFECTOS and c not in EFECTOS_POR_FICHERO and c not in ("ruido", "ruidotel"):
            sys.exit("clase de copia desconocida: " + c)
    os.makedirs(os.path.join(a.salida, "wav"), exist_ok=True)
    if {"ruido", "ruidotel"} & set(clases + sinteticas):
        RUIDOS.update(comun.preparar_ruidos(a.salida, COLORES_RUIDO, RATE))
    trabajos, filas = [], []
    for ruta, conjunto, locutor, texto in comun.leer_manifiesto(a.corpus):
        if locutor.startswith("sint:") and conjunto != "entrenamiento":
            continue  # held-out synthetic voices never reach training
        base = os.path.splitext(os.path.basename(ruta))[0]
        sintetico = locutor.startswith("sint:")
        if sintetico and comun.rng("aumento", base).random() >= a.sinteticos:
            continue
        for c in (sinteticas if sintetico else clases):
            salida = os.path.join(a.salida, "wav", "%s_%s.wav" % (base, c))
            trabajos.append((ruta, salida, c))
            # Human copies keep the source's set so that folds can place them; synthetic
            # copies exist only for training.
            filas.append((os.path.abspath(salida), conjunto, locutor + "+" + c, texto))
    progreso = comun.Progreso("copias", len(trabajos))
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as ex:
        for _ in ex.map(copiar, trabajos):
            progreso.paso()
    comun.escribir_manifiesto(os.path.join(a.salida, a.manifiesto), filas)
    print("copias: %d ficheros" % len(filas), file=sys.stderr)


if __name__ == "__main__":
    main()
