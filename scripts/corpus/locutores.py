#!/usr/bin/env python3
"""How the models and the game hear people they have never heard: whole human speakers are held
out of training, and the recogniser and the game are measured on them alone.

A fold holds out some speaker groups (the Tux Paint voice, groups of Drascula characters). For
each fold a model is trained on everything else (synthetic speech and the other human speakers)
and then measured on every recording of the held-out groups, per group:

- closed set: sendrel-reco with plain flags and a grammar listing the group's own short phrases
  (one to six words), each recording must come out as its own phrase;
- the game: the picture game's whole judgement (bench program juicio_turnos: the game's start-up,
  grammar writer, flags with voice-activity detection, recogniser and verifier) over a theme whose
  scenes answer with the group's short phrases (one to four words). Every turn is the recording
  padded with 0.5-1 s of room noise before and after. Counted: right answers scored; the same
  recording heard on another scene ("otra escena"), recordings of phrases that answer no scene
  ("otra frase") and room noise alone ("ruido") scored;
- both conditions: the recording as it is (a 16 kHz microphone) and the whole turn through a
  telephone band (300-3400 Hz), as a cheap headset gives it.

The synthetic held-out speech (voices and texts never trained on) plays no part in a fold: what
the trainer compares while it trains (the number of Gaussians) is measured on the held-out human
speakers too.

usage:
  locutores.py manifiesto CORPUS_TSV PLIEGUE SALIDA_TSV [--peso-humano N]
  locutores.py sin-saturadas MANIFIESTO SALIDA_TSV
  locutores.py evaluar BIN_DIR MODELOS CORPUS_TSV PLIEGUE TRABAJO
  locutores.py tabla TRABAJO [PLIEGUE...]
  locutores.py umbrales TRABAJO [PLIEGUE...]
  locutores.py comparar TRABAJO_BASE TRABAJO_OTRO [PLIEGUE...]
  locutores.py pliegues
  locutores.py seseo          (the speakers the trainer labels with seseo, for --seseo)
"""
import hashlib
import json
import os
import random
import re
import subprocess
import sys

import comun
import evaluar_reconocedor as er

# Speaker groups held out together. Drascula's file prefixes are its characters' text tables
# (each mostly one actor): the main table (N, 400 lines of several characters) is one fold, every
# other table the next, the Tux Paint voice the third; each group is out of exactly one training.
PLIEGUES = {
    "tux": ["tux:1"],
    "drasA": ["dras:N"],
    "drasB": ["dras:D", "dras:I", "dras:T", "dras:BJ", "dras:P", "dras:B", "dras:VB", "dras:L",
              "dras:E"],
}

# Speakers who say "c" before e/i and "z" as /s/ (seseo) where the converter spells Castilian
# /T/, for the trainer's `--seseo`: eSpeak NG's Latin American voices (their phoneme output says
# so) and the Tux Paint voice (on models that never heard her, her phrases with that sound come
# out right 103 times of 120 with /s/ in their pronunciation, 95 with /T/). The recipe does not
# use it: the models then lose voices that say /s/ to a vocabulary that says /T/ (CORPUS.md).
SESEO = ["sint:es-419", "tux:1"]

# Share of a fold's held-out recordings on which the trainer chooses its number of Gaussians.
CUOTA_ENTRENADOR = 0.25
MAX_PALABRAS_CERRADO = 6
MAX_PALABRAS_JUEGO = 4
MAX_ESCENAS = 40
MAX_OTRAS = 40
RUIDOS = 8
SORTEOS = int(os.environ.get("SORTEOS", "3"))
CONDICIONES = ["microfono", "telefono"]
RATE = 16000


def pliegue_manifiesto(corpus, pliegue, salida, peso_humano=1):
    """The fold's manifest: held-out groups are the only 'evaluacion' rows, every other human
    recording trains, synthetic held-out speech is set aside ('apartado'). Two more folds:
    "final" holds no one out (the shipped models learn from every human recording), and
    "sintetica" keeps only the synthetic held-out speech, for the synthetic figures."""
    fuera = set(PLIEGUES.get(pliegue, []))
    filas = []
    oidas = set()
    for ruta, conjunto, locutor, texto in comun.leer_manifiesto(corpus):
        sintetico = locutor.startswith("sint:")
        copia = not sintetico and "+" in locutor
        if pliegue == "sintetica":
            conjunto = "evaluacion" if sintetico and conjunto == "evaluacion" else "apartado"
        elif locutor.split("+")[0] in fuera:
            # The held-out speaker's own recordings are measured; copies of them (other speeds,
            # other bands) are neither trained on nor measured. The trainer compares its models
            # on a fixed share of them: telling each sentence apart from all the others costs
            # the square of their number.
            medida = (not copia and comun.semilla("medida", ruta) % 1000 < CUOTA_ENTRENADOR * 1000
                      and not repetida(ruta, oidas))
            conjunto = "evaluacion" if medida else "apartado"
        elif sintetico:
            if conjunto != "entrenamiento":
                conjunto = "apartado"
        else:
            conjunto = "entrenamiento"
        # Human speech weighs more by being trained on more than once.
        veces = peso_humano if conjunto == "entrenamiento" and not sintetico else 1
        filas.extend([(ruta, conjunto, locutor, texto)] * veces)
    comun.escribir_manifiesto(salida, filas)
    return sum(1 for f in filas if f[1] == "evaluacion")


# ---------------------------------------------------------------------------------- audio
def ruido_sala(carpeta):
    """A minute of room noise (pink with a little brown, as a fan and a street behind a window),
    made once with sox's repeatable generator."""
    ruta = os.path.join(carpeta, "sala.wav")
    if not os.path.exists(ruta):
        # Folds evaluated side by side may make it at once: each writes its own temporary.
        tmp = "%s.%d.tmp.wav" % (ruta, os.getpid())
        comun.sox("-n", "-r", str(RATE), "-b", "32", "-e", "float", tmp,
                  "synth", "60", "pinknoise", "synth", "60", "brownnoise", "mix",
                  "gain", "-n", "-50")
        os.replace(tmp, ruta)
    return ruta


def hacer_turno(origen, salida, azar, sala, telefono):
    """One listening turn as raw 16 kHz 16-bit samples: the recording (or nothing) between 0.5
    and 1 s of room noise; with telefono the whole turn goes through a 300-3400 Hz band."""
    if os.path.exists(salida):
        return
    antes, despues = azar.uniform(0.5, 1.0), azar.uniform(0.5, 1.0)
    nivel = azar.uniform(-6.0, 6.0)
    if origen:
        _, dur = comun.rms_y_duracion(origen)
        voz = "|sox %s -p pad %.3f %.3f" % (origen, antes, despues)
    else:
        dur = azar.uniform(1.0, 2.5)
        voz = "|sox -n -r %d -c 1 -p trim 0 %.3f" % (RATE, antes + despues + dur)
    total = antes + dur + despues
    desde = azar.uniform(0, max(0.0, 59.0 - total))
    efectos = ["sinc", "300-3400"] if telefono else []
    comun.sox("-m", voz, "-v", "%.4f" % (10 ** (nivel / 20.0)),
              "|sox %s -p trim %.3f %.3f" % (sala, desde, total),
              "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16", "-c", "1",
              salida + ".tmp", *efectos)
    os.replace(salida + ".tmp", salida)


def telefono_wav(origen, salida):
    if not os.path.exists(salida):
        comun.sox(origen, "-r", str(RATE), "-b", "16", salida + ".tmp.wav", "sinc", "300-3400")
        os.replace(salida + ".tmp.wav", salida)


# ----------------------------------------------------------------------------- the speakers
def grabaciones(corpus, grupos):
    """{group: [(wav, converter text)]} for the held-out groups, in manifest order, each
    recording once."""
    r = {g: [] for g in grupos}
    oidas = set()
    for ruta, _, locutor, texto in comun.leer_manifiesto(corpus):
        if locutor in r and os.path.exists(ruta) and not repetida(ruta, oidas):
            r[locutor].append((ruta, texto))
    return r


def repetida(ruta, oidas):
    """The same sound as a recording already in `oidas` (which it joins otherwise). The Tux Paint
    package gives one recording to several pictures (890 files, 753 different sounds: "una
    flor" six times); measured once per file, such a sound would weigh six times in the figures,
    and the game would hear the same file twice as two right answers."""
    with open(ruta, "rb") as f:
        huella = hashlib.sha256(f.read()).digest()
    if huella in oidas:
        return True
    oidas.add(huella)
    return False


def a_espanol(conv):
    return er.a_texto(conv)


def unidades_de(bin_dir, textos):
    """{word: units} of every word of `textos` that the engine's converter can pronounce."""
    return er.g2p(bin_dir, sorted({a_espanol(w) for t in textos for w in palabras(t)}))


def pronunciable(texto, unidades):
    """Every word of `texto` has units: the vocabulary writer gives the others no entry, so the
    game could never hear them, and the editors refuse them."""
    return all(a_espanol(w) in unidades for w in palabras(texto))


def palabras(texto):
    return texto.split()


def en_frase(respuesta, frase):
    """The scene's answer (or its plural) is in the recognised sentence."""
    ws = respuesta.split()
    hip = frase.split()
    ultimo = ws[-1]
    for i in range(len(hip) - len(ws) + 1):
        if hip[i:i + len(ws) - 1] == ws[:-1] and hip[i + len(ws) - 1] in (ultimo, ultimo + "s",
                                                                        ultimo + "es"):
            return True
    return False


# ------------------------------------------------------------------------------ closed set
def cerrado(bin_dir, modelos, grupo, graba, trabajo, condicion):
    frases = sorted({t for _, t in graba if len(palabras(t)) <= MAX_PALABRAS_CERRADO})
    casos = [(w, t) for w, t in graba if t in frases]
    if not casos:
        return None
    unidades = unidades_de(bin_dir, frases)
    frases = [t for t in frases if pronunciable(t, unidades)]
    casos = [(w, t) for w, t in casos if t in frases]
    # Each group and condition starts from the shipped running mean (er.reconocer).
    base = os.path.join(trabajo, "cerrado_" + limpio(grupo))
    voc, gram, flags = base + ".voc", base + ".jsgf", base + ".flg"
    er.escribir_voc(voc, sorted({a_espanol(w) for t in frases for w in palabras(t)}), unidades)
    with open(gram, "w", encoding="cp1252", newline="") as f:
        f.write("#JSGF V1.0;\r\ngrammar cerrado;\r\n")
        f.write("public <s> = %s;\r\n" % " | ".join("( %s )" % a_espanol(t) for t in frases))
    with open(flags, "w", encoding="cp1252") as f:
        f.write(er.flags_lineas(modelos, voc, gram))
    ficheros = []
    for w, _ in casos:
        if condicion == "telefono":
            tel = os.path.join(trabajo, "..", "audio", "tel_" + os.path.basename(w))
            telefono_wav(w, tel)
            ficheros.append(tel)
        else:
            ficheros.append(w)
    hip, cpu = er.reconocer(bin_dir, flags, ficheros, trabajo)
    bien = sum(1 for (_, t), h in zip(casos, hip) if h.split() == a_espanol(t).split())
    errores = [(a_espanol(t), h) for (_, t), h in zip(casos, hip) if h.split() != a_espanol(t).split()]
    return {"n": len(casos), "frases": len(frases), "bien": bien, "errores": errores[:8]}


def limpio(grupo):
    return re.sub(r"[^A-Za-z0-9]", "_", grupo)


# ------------------------------------------------------------------------------------ game
def plan_juego(grupo, graba, audio_dir, sala, condicion, unidades):
    """Scenes and turns of one group (deterministic), with their audio made. No scene answers
    with a word that has no `unidades` (see pronunciable; the closed set leaves such phrases
    out too)."""
    azar = comun.rng("juego", grupo)
    cortas = sorted({t for _, t in graba if 1 <= len(palabras(t)) <= MAX_PALABRAS_JUEGO})
    azar.shuffle(cortas)
    escenas = sorted(cortas[:MAX_ESCENAS])
    indice = {t: i for i, t in enumerate(escenas)}
    turnos = []  # (scene, kind, source wav or None, answer index or -1)
    usadas = {}
    for w, t in graba:
        if t in indice and usadas.get(t, 0) < 2:
            usadas[t] = usadas.get(t, 0) + 1
            turnos.append((indice[t], "correcta", w))
            if len(escenas) > 1:
                otra = (indice[t] + 1 + azar.randrange(len(escenas) - 1)) % len(escenas)
                turnos.append((otra, "otra escena", w))
    otras = [(w, t) for w, t in graba if t not in indice]
    azar.shuffle(otras)
    for w, t in otras[:MAX_OTRAS]:
        # A phrase that holds a scene's answer answers that scene: it is heard on another one.
        libres = [i for i, e in enumerate(escenas) if not en_frase(e, t)]
        if libres:
            turnos.append((azar.choice(libres), "otra frase", w))
    for i in range(RUIDOS):
        turnos.append((azar.randrange(len(escenas)), "ruido", None))
    # The scenes that cannot be are left out with their turns once everything is drawn, so
    # that every other turn is the one it was.
    quedan = [i for i, e in enumerate(escenas) if pronunciable(e, unidades)]
    nuevo = {i: k for k, i in enumerate(quedan)}
    turnos = [(nuevo[e], c, w) for e, c, w in turnos if e in nuevo]
    escenas = [escenas[i] for i in quedan]
    # Every turn is heard in SORTEOS draws of its padding: how much room noise before and after,
    # which stretch of it and the level move a short answer's result more than most changes
    # measured here (one draw alone put the right answers of the same models anywhere from 83 %
    # to 89 %).
    plan = []
    for sorteo in range(SORTEOS):
        for k, (escena, clase, w) in enumerate(turnos):
            # A recording's turn is one file per draw, heard on its own scene and on another
            # one: its noise and level come from its name and the draw alone, so a file kept
            # from an earlier run (whose plan may have put the recording elsewhere) is the one
            # this run would make.
            nombre = (os.path.basename(w)[:-4] if w else "ruido%d_%s" % (k, limpio(grupo)))
            sufijo = ("r%d" % k if not w else "v") + ("s%d" % sorteo if sorteo else "")
            raw = os.path.join(audio_dir, "%s_%s_%s.raw" % (condicion, nombre, sufijo))
            azar_turno = (comun.rng("turno", grupo, nombre, sorteo) if sorteo else
                          comun.rng("turno", grupo, nombre))
            hacer_turno(w, raw, azar_turno, sala, condicion == "telefono")
            plan.append((escena, clase, raw))
    return escenas, plan


def juicio_turnos(bin_dir, modelos, ruta_plan, escenas, turnos, opciones=()):
    """Writes the plan (scenes of converter texts; turns of scene, kind, raw file) and runs
    juicio_turnos over it with the given models; returns the results file."""
    with open(ruta_plan, "w", encoding="cp1252", newline="\n") as f:
        for i, t in enumerate(escenas):
            f.write("E\te%d\t%s\n" % (i, a_espanol(t)))
        for escena, clase, raw in turnos:
            f.write("T\t%d\t%s\t%s\n" % (escena, clase, raw))
    resultados = ruta_plan[:-4] + ".res"
    r = subprocess.run([os.path.join(bin_dir, "juicio_turnos"), ruta_plan, resultados,
                        "--modelos", modelos] + list(opciones),
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("juicio_turnos (%d): %s" % (r.returncode,
                                                     r.stderr.decode("cp1252", "replace")))
    return resultados


def juego(bin_dir, modelos, grupo, graba, trabajo, audio_dir, sala, condicion):
    escenas, plan = plan_juego(grupo, graba, audio_dir, sala, condicion,
                               unidades_de(bin_dir, [t for _, t in graba]))
    if not escenas:
        return None
    opciones = []
    for variable, opcion in (("DEFORMACION", "--deformacion"), ("DEFORMACIONES", "--deformaciones"),
                             ("VENTAJA", "--ventaja")):
        if os.environ.get(variable):
            opciones += [opcion, os.environ[variable]]
    ruta_plan = os.path.join(trabajo, "plan_%s_%s.tsv" % (limpio(grupo), condicion))
    # PALABRAS_JUEGO=1 keeps every verified word's score beside the results (plan_*.pal).
    if os.environ.get("PALABRAS_JUEGO"):
        opciones += ["--palabras", ruta_plan[:-4] + ".pal"]
    resultados = juicio_turnos(bin_dir, modelos, ruta_plan, escenas, plan, opciones)
    cuenta = {}
    ejemplos = []
    cpu = audio = 0.0
    with open(resultados, encoding="cp1252") as f:
        filas = [l.rstrip("\n").split("\t") for l in f]
    for fila in filas:
        if fila[0].startswith("#"):
            m = re.findall(r"[\d.]+", fila[0])
            cpu, audio = float(m[0]), float(m[2])
            continue
        clase, escena, frase, juicio, _ = fila
        c = cuenta.setdefault(clase, [0, 0, 0])
        c[0] += 1
        c[1] += en_frase(a_espanol(escenas[int(escena)]), frase)
        c[2] += juicio == "PUNTUA"
        if clase == "correcta" and juicio != "PUNTUA" and len(ejemplos) < 6:
            ejemplos.append((a_espanol(escenas[int(escena)]), frase, juicio))
    return {"escenas": len(escenas), "cuenta": cuenta, "cpu": cpu, "audio": audio,
            "fallos": ejemplos}


def evaluar(bin_dir, modelos, corpus, pliegue, trabajo):
    grupos = PLIEGUES[pliegue]
    graba = grabaciones(corpus, grupos)
    audio_dir = os.path.join(trabajo, "audio")
    os.makedirs(audio_dir, exist_ok=True)
    sala = ruido_sala(audio_dir)
    destino = os.path.join(trabajo, pliegue)
    os.makedirs(destino, exist_ok=True)
    res = {}
    for g in grupos:
        if not graba[g]:
            continue
        for cond in CONDICIONES:
            sys.stderr.write("  %s, %s: conjunto cerrado y juego\n" % (g, cond))
            # SOLO_JUEGO=1 measures the game's judgement alone (a change to it needs no closed set).
            res["%s|%s" % (g, cond)] = {
                "cerrado": None if os.environ.get("SOLO_JUEGO") else
                cerrado(bin_dir, modelos, g, graba[g], destino, cond),
                "juego": juego(bin_dir, modelos, g, graba[g], destino, audio_dir, sala, cond)}
    guardar_resultados(trabajo, pliegue, res)
    return res


# ----------------------------------------------------------------------------------- table
def pct(a, n):
    return "%5.1f %%" % (100.0 * a / n) if n else "   -   "


def guardar_resultados(trabajo, pliegue, res):
    """A fold's results as TRABAJO/PLIEGUE.json, written whole or not at all."""
    tmp = os.path.join(trabajo, pliegue + ".json.tmp")
    with open(tmp, "w") as f:
        json.dump(res, f, indent=1)
    os.replace(tmp, os.path.join(trabajo, pliegue + ".json"))


def leer_resultados(trabajo, pliegues):
    """The results of the folds that have them, merged; the run ends when there are none."""
    filas = {}
    for p in pliegues:
        ruta = os.path.join(trabajo, p + ".json")
        if os.path.exists(ruta):
            with open(ruta) as f:
                filas.update(json.load(f))
    if not filas:
        sys.exit("no hay resultados en " + trabajo)
    return filas


def tabla(trabajo, pliegues):
    filas = leer_resultados(trabajo, pliegues)
    print("| locutor | condicion | cerrado | juego: correctas puntuadas | (en la frase) "
          "| otra escena | otra frase | ruido | falsas en total |")
    print("|---|---|---|---|---|---|---|---|---|")
    totales = {c: [0] * 10 for c in CONDICIONES}
    for clave in sorted(filas):
        g, cond = clave.split("|")
        r = filas[clave]
        c = r["cerrado"] or {"n": 0, "bien": 0}
        j = (r["juego"] or {}).get("cuenta", {})
        v = lambda k, i: j.get(k, [0, 0, 0])[i]
        falsas_n = v("otra escena", 0) + v("otra frase", 0) + v("ruido", 0)
        falsas = v("otra escena", 2) + v("otra frase", 2) + v("ruido", 2)
        print("| %s | %s | %s (%d) | %s (%d) | %s | %s | %s | %s | %s |" % (
            g, cond, pct(c["bien"], c["n"]), c["n"], pct(v("correcta", 2), v("correcta", 0)),
            v("correcta", 0), pct(v("correcta", 1), v("correcta", 0)),
            pct(v("otra escena", 2), v("otra escena", 0)),
            pct(v("otra frase", 2), v("otra frase", 0)), pct(v("ruido", 2), v("ruido", 0)),
            pct(falsas, falsas_n)))
        t = totales[cond]
        for i, x in enumerate([c["bien"], c["n"], v("correcta", 2), v("correcta", 0),
                               v("correcta", 1), falsas, falsas_n,
                               (r["juego"] or {}).get("cpu", 0) * 1000,
                               (r["juego"] or {}).get("audio", 0) * 1000, 0]):
            t[i] += x
    for cond in CONDICIONES:
        t = totales[cond]
        print("| **total** | %s | %s (%d) | %s (%d) | %s | | | | %s (%d) |" % (
            cond, pct(t[0], t[1]), t[1], pct(t[2], t[3]), t[3], pct(t[4], t[3]),
            pct(t[5], t[6]), t[6]))
    cpu = sum(totales[c][7] for c in CONDICIONES)
    audio = sum(totales[c][8] for c in CONDICIONES)
    print()
    print("factor de tiempo real del juego (reconocimiento de un turno): %.4f" %
          (cpu / audio if audio else 0))
    print()
    print("Respuestas correctas que el juego no puntua (respuesta -> frase reconocida, juicio):")
    for clave in sorted(filas):
        j = filas[clave]["juego"] or {}
        for resp, frase, juicio in j.get("fallos", [])[:3]:
            print("  %-22s %-28s -> %-40s %s" % (clave, resp, frase, juicio))


def puntuaciones_turnos(trabajo, pliegues):
    """The verifier score of every game turn juicio_turnos wrote, per condition, as (right
    answer?, score, scored by the game?). A turn the game judged as no answer gets NaN: the
    sentence had no answer in it, or too many fillers around it, and no threshold scores it."""
    filas = {}
    for p in pliegues:
        carpeta = os.path.join(trabajo, p)
        if not os.path.isdir(carpeta):
            continue
        for nombre in sorted(os.listdir(carpeta)):
            if not nombre.endswith(".res"):
                continue
            cond = nombre[:-4].rsplit("_", 1)[1]
            with open(os.path.join(carpeta, nombre), encoding="cp1252") as f:
                for linea in f:
                    c = linea.rstrip("\n").split("\t")
                    if len(c) == 5:
                        puntos = float("nan") if c[3] == "nada" else float(c[4])
                        filas.setdefault(cond, []).append((c[0] == "correcta", puntos,
                                                           c[3] == "PUNTUA"))
    return filas


def cuenta(turnos, puntua):
    """(right answers scored, right answers, other turns scored, other turns), a turn scored
    when puntua(turn) says so."""
    bien = [puntua(t) for t in turnos if t[0]]
    mal = [puntua(t) for t in turnos if not t[0]]
    return sum(bien), len(bien), sum(mal), len(mal)


def con_umbral(turnos, u):
    """cuenta at verifier threshold u."""
    return cuenta(turnos, lambda t: t[1] >= u)


def umbrales(trabajo, pliegues, valores=(0.0, -0.5, -1.0, -1.5, -2.0, -2.5, -3.0, -4.0, -5.0)):
    """What the game would score with other verifier thresholds, from the scores that
    juicio_turnos wrote: right answers scored and every other turn scored, per condition.
    A turn the game judged as no answer stays unscored at every threshold."""
    filas = puntuaciones_turnos(trabajo, pliegues)
    print("| umbral | condicion | correctas puntuadas | falsas puntuadas |")
    print("|---|---|---|---|")
    for u in valores:
        for cond in sorted(filas):
            b, nb, m, nm = con_umbral(filas[cond], u)
            print("| %.1f | %s | %s (%d) | %s (%d) |" % (u, cond, pct(b, nb), nb, pct(m, nm), nm))


def comparar(base, otro, pliegues):
    """Two runs over the same turns at the same wrong answers: the base as the game judged it,
    the other at the lowest verifier threshold (steps of 0.25) that scores no larger share of
    wrong answers, other phrases and noise. A change that only moves right and wrong answers
    together, as the threshold does, shows no gain here."""
    a, b = puntuaciones_turnos(base, pliegues), puntuaciones_turnos(otro, pliegues)
    print("| condicion | base: correctas / falsas (juicio del juego) | otro: correctas / falsas | umbral |")
    print("|---|---|---|---|")
    for cond in sorted(set(a) & set(b)):
        rb, nrb, mb, nmb = cuenta(a[cond], lambda t: t[2])
        # Both shares only grow as the threshold falls: the lowest one allowed scores most.
        mejor = None
        for u in (1.0 - 0.25 * i for i in range(25)):  # 1.0 down to -5.0
            r, nr, m, nm = con_umbral(b[cond], u)
            if m * nmb <= mb * nm:
                mejor = (r, nr, m, nm, u)
        otra = ("%s / %s | %.2f" % (pct(mejor[0], mejor[1]), pct(mejor[2], mejor[3]), mejor[4])
                if mejor else "- | -")
        print("| %s | %s / %s | %s |" % (cond, pct(rb, nrb), pct(mb, nmb), otra))


def sin_saturadas(manifiesto, salida):
    """The manifest without the overdriven copies (speakers ending in "+saturadotel"): the
    practice's models are trained on it."""
    filas = [f for f in comun.leer_manifiesto(manifiesto) if not f[2].endswith("+saturadotel")]
    comun.escribir_manifiesto(salida, filas)
    return len(filas)


def main():
    a = sys.argv[1:]
    peso = 1
    if len(a) >= 2 and a[-2] == "--peso-humano":
        peso = int(a[-1])
        a = a[:-2]
    if a[:1] == ["manifiesto"] and len(a) == 4:
        n = pliegue_manifiesto(a[1], a[2], a[3], peso)
        sys.stderr.write("pliegue %s: %d grabaciones de locutores apartados\n" % (a[2], n))
    elif a[:1] == ["sin-saturadas"] and len(a) == 3:
        sys.stderr.write("%d enunciados sin copias saturadas\n" % sin_saturadas(a[1], a[2]))
    elif a[:1] == ["evaluar"] and len(a) == 6:
        bin_dir, modelos, corpus, pliegue, trabajo = a[1:]
        evaluar(os.path.abspath(bin_dir), os.path.abspath(modelos), corpus, pliegue,
                os.path.abspath(trabajo))
    elif a[:1] == ["tabla"] and len(a) >= 2:
        tabla(a[1], a[2:] or list(PLIEGUES))
    elif a[:1] == ["umbrales"] and len(a) >= 2:
        umbrales(a[1], a[2:] or list(PLIEGUES))
    elif a[:1] == ["comparar"] and len(a) >= 3:
        comparar(a[1], a[2], a[3:] or list(PLIEGUES))
    elif a[:1] == ["pliegues"]:
        print(" ".join(PLIEGUES))
    elif a[:1] == ["seseo"]:
        print(",".join(SESEO))
    else:
        sys.stderr.write(__doc__.split("usage:\n")[1])
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
