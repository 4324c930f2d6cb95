"""Accuracy of the shipped models with the real recogniser (sendrel-reco), three tasks:

1. isolated words (-g aisladas) over a 300-word vocabulary: the held-out one-word utterances of
   the corpus, the vocabulary filled up with other corpus words;
2. the picture game: scenes with a filler loop, optional lead-in, determiners and answers;
   correct answers in every accepted form (bare, article, plural, lead-in) must put the answer
   word in the recognised sentence, other scenes' answers and silence must not;
3. digit strings with a digit-loop grammar: word accuracy.

Speech for 2 and 3 is synthesised with eSpeak NG voice variants the trainer never used, then
sox (16 kHz, padding) and a little pink-ish noise so there are no runs of digital zeros.
Real-time factor = CPU time of sendrel-reco (model loading included) / seconds of audio.

usage: evaluar_reconocedor.py BIN_DIR MODELS_DIR CORPUS_TSV WORK_DIR
"""
import math
import os
import random
import re
import resource
import shutil
import subprocess
import sys
import wave

import comun

ACENTOS = {"'a": "\xe1", "'e": "\xe9", "'i": "\xed", "'o": "\xf3", "'u": "\xfa",
           "~n": "\xf1", "~u": "\xfc"}

# Voice variants held out from training (see CORPUS.md): neither texts nor voices are seen.
VOCES = ["es+edward", "es-419+pablo", "es-419+grandpa", "es+m2", "es+caleb", "es-419+m8",
         "es+Mario", "es-419+david", "es+klatt"]

FLAGS_COMUNES = ["-c", "S", "-t", "30", "-b", "125", "-B", "125", "-I", "-f", "16", "-A", "0",
                 "-m", "0.99"]


def a_texto(conversor):
    """Converter spelling ("cami'on") -> ordinary Spanish text ("camión")."""
    for k, v in ACENTOS.items():
        conversor = conversor.replace(k, v)
    return conversor


def g2p(bin_dir, palabras):
    """word -> sub-phoneme units, from the engine's own converter."""
    entrada = "\n".join(palabras) + "\n"
    r = subprocess.run([os.path.join(bin_dir, "sendrel-g2p")], input=entrada.encode("cp1252"),
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    unidades = {}
    actual = None
    for linea in r.stdout.decode("cp1252", "replace").splitlines():
        if not linea.startswith(" "):
            actual = linea.strip()
        elif linea.strip().startswith("fontosub:") and actual is not None:
            u = linea.split(":", 1)[1].strip()
            if u and not u.startswith("("):
                unidades[actual] = u
    return unidades


def relleno(modelos):
    """The filler phones the game grammars loop over: the phoneme inventory listed in the
    sample greeting vocabulary shipped with the repository (one unit per entry)."""
    voc = os.path.join(os.path.dirname(modelos), "muestras", "saludo.voc")
    with open(voc, encoding="cp1252") as f:
        return [l.split()[0] for l in f if l.strip()]


def escribir_voc(ruta, palabras, unidades, extra=()):
    with open(ruta, "w", encoding="cp1252", newline="") as f:
        for p in palabras:
            f.write(p + " " + unidades[p] + "\r\n")
        for p in extra:
            f.write(p + " " + p + "\r\n")


def flags_lineas(modelos, voc, gram):
    out = ["-u " + os.path.join(modelos, "subfonemas.uni"),
           "-M " + os.path.join(modelos, "modelo_Tesu.cdhmm"), "-v " + voc, "-g " + gram,
           "-c S", "-t 30", "-b 125", "-B 125", "-I", "-f 16", "-A 0", "-m 0.99",
           # The games' band handling: the tilt weighs a quarter after an utterance heard
           # through a narrow band; after one at full band the band above 5.5 kHz is cut.
           "-Y 4", "-X 5500"]
    # The analysis the models were trained on (sendrel-entrenar writes it beside them).
    analisis = os.path.join(modelos, "analisis.flg")
    if os.path.exists(analisis):
        with open(analisis, encoding="ascii") as f:
            out += [l.strip() for l in f if l.strip()]
    if os.environ.get("BANDA"):
        out.append("-W" + os.environ["BANDA"])
    if os.environ.get("FILTROS"):
        out.append("-o" + os.environ["FILTROS"])
    if os.environ.get("DEFORMACION"):
        out.append("-j" + os.environ["DEFORMACION"])
    if os.environ.get("DEFORMACIONES"):
        out.append("-J" + os.environ["DEFORMACIONES"])
    if os.environ.get("VENTAJA"):
        out.append("-z" + os.environ["VENTAJA"])
    return "\n".join(out) + "\n"


def duracion(ruta):
    with wave.open(ruta) as w:
        return w.getnframes() / float(w.getframerate())


def reconocer(bin_dir, flags, ficheros, trabajo):
    """Runs sendrel-reco once over every file; returns (sentences in order, CPU seconds).
    When some file gave no result (unreadable, failed recognition) the batch cannot be lined
    up with the files, so each file is recognised on its own and the failures count as ''.
    Every call starts from the shipped running mean, as a new learner would: the mean a call
    leaves in RECO/gui/cms.ini would otherwise start the next task from wherever the last one
    ended, and a task's figures would depend on which ran before it."""
    reco_dir = os.path.join(trabajo, "reco")
    shutil.rmtree(reco_dir, ignore_errors=True)
    os.makedirs(os.path.join(reco_dir, "gui"), exist_ok=True)
    env = dict(os.environ, RECO=reco_dir)

    def ejecuta(lista):
        antes = resource.getrusage(resource.RUSAGE_CHILDREN)
        r = subprocess.run([os.path.join(bin_dir, "sendrel-reco"), "-F", flags] + lista,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        despues = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (despues.ru_utime - antes.ru_utime) + (despues.ru_stime - antes.ru_stime)
        texto = r.stdout.decode("cp1252", "replace")
        frases = re.findall(r"^<FRASE RECONOCIDA>:[ \t]?(.*)$", texto, re.M)
        return frases, cpu, r

    frases, cpu, r = ejecuta(ficheros)
    if len(frases) == len(ficheros):
        return frases, cpu
    sys.stderr.write("sendrel-reco (estado %d) dio %d resultados para %d ficheros; se "
                     "reconocen uno a uno\n%s\n" % (r.returncode, len(frases), len(ficheros),
                                                    r.stderr.decode("cp1252", "replace")[-1000:]))
    frases = []
    for f in ficheros:
        una, c, _ = ejecuta([f])
        cpu += c
        frases.append(una[0] if len(una) == 1 else "")
    return frases, cpu


def sintetizar(texto, voz, ruta, azar):
    """eSpeak NG -> 16 kHz 16-bit mono with 0.2-0.6 s of padding and low noise."""
    crudo = ruta + ".espeak.wav"
    subprocess.run(["espeak-ng", "-v", voz, "-s", str(azar.randint(130, 190)),
                    "-p", str(azar.randint(30, 70)), "-w", crudo, texto.encode("utf-8")],
                   check=True, stderr=subprocess.DEVNULL)
    medio = ruta + ".sox.wav"
    # comun.sox repeats sox's dither, so every run hears the same samples.
    comun.sox(crudo, "-r", "16000", "-c", "1", "-b", "16", medio,
              "gain", "-n", str(-azar.uniform(3, 12)),
              "pad", "%.2f" % azar.uniform(0.2, 0.6), "%.2f" % azar.uniform(0.2, 0.6))
    ruido_wav(medio, ruta, azar, azar.uniform(30, 300))
    os.remove(crudo)
    os.remove(medio)


def ruido_wav(entrada, salida, azar, nivel):
    with wave.open(entrada) as w:
        datos = w.readframes(w.getnframes())
    muestras = memoryview(datos).cast("h")
    out = bytearray(len(datos))
    vista = memoryview(out).cast("h")
    previo = 0.0
    for i, s in enumerate(muestras):
        previo = 0.8 * previo + azar.gauss(0.0, nivel)
        v = int(s + previo)
        vista[i] = 32767 if v > 32767 else (-32768 if v < -32768 else v)
    with wave.open(salida, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(16000)
        w.writeframes(bytes(out))


def silencio(ruta, azar, segundos):
    with wave.open(ruta, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(16000)
        w.writeframes(b"\0\0" * int(segundos * 16000))
    ruido_wav(ruta, ruta + ".tmp", azar, azar.uniform(30, 600))
    os.replace(ruta + ".tmp", ruta)


def distancia(ref, hip):
    """Word edit distance (substitutions + deletions + insertions)."""
    d = list(range(len(hip) + 1))
    for i, r in enumerate(ref, 1):
        previo, d[0] = d[0], i
        for j, h in enumerate(hip, 1):
            actual = min(d[j] + 1, d[j - 1] + 1, previo + (r != h))
            previo, d[j] = d[j], actual
    return d[len(hip)]


# --------------------------------------------------------------------------------- task 1
def tarea_aisladas(bin_dir, modelos, corpus, trabajo):
    filas = []
    with open(corpus, encoding="ascii") as f:
        for linea in f:
            p = linea.rstrip("\n").split("\t")
            if len(p) == 4:
                filas.append(p)
    prueba = [(r[0], a_texto(r[3])) for r in filas
              if r[1] == "evaluacion" and " " not in r[3] and os.path.exists(r[0])]
    objetivo = sorted({t for _, t in prueba})
    otras = sorted({a_texto(r[3]) for r in filas if " " not in r[3]} - set(objetivo))
    random.Random(7).shuffle(otras)
    unidades = g2p(bin_dir, objetivo + otras)
    vocab = [w for w in objetivo if w in unidades]
    vocab += [w for w in otras if w in unidades][:max(0, 300 - len(vocab))]
    vocab = vocab[:300] if len(vocab) > 300 else vocab
    prueba = [(a, t) for a, t in prueba if t in vocab]
    voc = os.path.join(trabajo, "aisladas.voc")
    escribir_voc(voc, vocab, unidades)
    flags = os.path.join(trabajo, "aisladas.flg")
    with open(flags, "w", encoding="cp1252") as f:
        f.write(flags_lineas(modelos, voc, "aisladas"))
    frases, cpu = reconocer(bin_dir, flags, [a for a, _ in prueba], trabajo)
    bien = sum(1 for (a, t), fr in zip(prueba, frases) if fr.split() == [t])
    audio = sum(duracion(a) for a, _ in prueba)
    return {"n": len(prueba), "vocab": len(vocab), "acierto": 100.0 * bien / max(1, len(prueba)),
            "rtf": cpu / max(audio, 1e-9), "audio": audio}


# --------------------------------------------------------------------------------- task 2
# answer singular, plural, gender
ESCENAS = [("perro", "perros", "M"), ("casa", "casas", "F"), ("\xe1rbol", "\xe1rboles", "M"),
           ("manzana", "manzanas", "F"), ("coche", "coches", "M"), ("flor", "flores", "F"),
           ("libro", "libros", "M"), ("mesa", "mesas", "F")]
ENUNCIADO = ["en", "la", "imagen", "hay"]
DET = {("M", "S"): ["un", "el"], ("F", "S"): ["una", "la"], ("M", "P"): ["unos", "los"],
       ("F", "P"): ["unas", "las"]}


def lista(ws):
    return " | ".join("%s {%s}" % (w, w) for w in ws)


def gramatica_escena(ruta, nombre, escena, fonemas, enunciado_solo=False):
    """The scene grammar the game writes: filler loop, then optionally a lead-in, a determiner
    and the answer (singular or plural), then filler. With enunciado_solo the lead-in may also
    stand alone, so saying it does not force the decoder to pick an answer after it."""
    sing, plur, g = escena
    ds, dp = DET[(g, "S")], DET[(g, "P")]
    with open(ruta, "w", encoding="cp1252", newline="") as f:
        f.write("#JSGF V1.0;\r\ngrammar %s;\r\n" % nombre)
        f.write("public <s> = <fonemas>*[<Esingular>|<Eplural>%s] <fonemas>*;\r\n"
                % ("|<enunciado>" if enunciado_solo else ""))
        f.write("<fonemas> = %s;\r\n" % lista(fonemas))
        f.write("<Esingular> = [<enunciado>]<singular>;\r\n")
        f.write("<Eplural> = [<enunciado>]<plural>;\r\n")
        f.write("<singular> = [<determinanteS>]<respuestaS>;\r\n")
        f.write("<plural> = [<determinanteP>]<respuestaP>;\r\n")
        f.write("<enunciado> = %s;\r\n" % " ".join(ENUNCIADO))
        f.write("<determinanteS> = %s;\r\n" % lista(ds))
        f.write("<determinanteP> = %s;\r\n" % lista(dp))
        f.write("<respuestaS> = %s;\r\n" % lista([sing]))
        f.write("<respuestaP> = %s;\r\n" % lista([plur]))


FORMAS = ["bare", "article", "plural", "article+plural", "lead-in"]


def formas(escena, azar):
    """The accepted ways of giving an answer, in the order of FORMAS."""
    sing, plur, g = escena
    return [sing, azar.choice(DET[(g, "S")]) + " " + sing, plur,
            azar.choice(DET[(g, "P")]) + " " + plur,
            " ".join(ENUNCIADO) + " " + azar.choice(DET[(g, "S")]) + " " + sing]


def tarea_juego(bin_dir, modelos, trabajo, enunciado_solo=False):
    fonemas = relleno(modelos)
    todas = set(ENUNCIADO)
    for s, p, g in ESCENAS:
        todas |= {s, p} | set(DET[(g, "S")]) | set(DET[(g, "P")])
    unidades = g2p(bin_dir, sorted(todas))
    voc = os.path.join(trabajo, "juego.voc")
    escribir_voc(voc, sorted(todas), unidades, fonemas)
    audio_dir = os.path.join(trabajo, "juego")
    os.makedirs(audio_dir, exist_ok=True)
    # kind -> [utterances, answer word recognised]
    cuenta = {}
    cpu = audio = 0.0
    for k, escena in enumerate(ESCENAS):
        azar = random.Random(1000 + k)
        gram = os.path.join(trabajo, "escena%d.jsgf" % k)
        gramatica_escena(gram, "escena%d" % k, escena, fonemas, enunciado_solo)
        flags = os.path.join(trabajo, "escena%d.flg" % k)
        with open(flags, "w", encoding="cp1252") as f:
            f.write(flags_lineas(modelos, voc, gram))
        casos = []  # (file, kind)
        for i, texto in enumerate(formas(escena, azar) * 4):
            ruta = os.path.join(audio_dir, "e%d_c%d.wav" % (k, i))
            if not os.path.exists(ruta):
                sintetizar(texto, VOCES[(k + i) % len(VOCES)], ruta, azar)
            casos.append((ruta, "correct " + FORMAS[i % len(FORMAS)]))
        # Every other scene's answer in every accepted form.
        for j, otra in enumerate(ESCENAS):
            if j == k:
                continue
            for forma, texto in enumerate(formas(otra, azar)):
                ruta = os.path.join(audio_dir, "e%d_f%d_%d.wav" % (k, j, forma))
                if not os.path.exists(ruta):
                    sintetizar(texto, VOCES[(k + j + forma) % len(VOCES)], ruta, azar)
                casos.append((ruta, "wrong " + FORMAS[forma]))
        # Room noise only, from a quiet room to a fan close to the microphone.
        for j in range(4):
            ruta = os.path.join(audio_dir, "e%d_s%d.wav" % (k, j))
            if not os.path.exists(ruta):
                silencio(ruta, azar, azar.uniform(1.0, 3.0))
            casos.append((ruta, "wrong silence"))
        frases, c = reconocer(bin_dir, flags, [r for r, _ in casos], trabajo)
        cpu += c
        audio += sum(duracion(r) for r, _ in casos)
        respuesta = {escena[0], escena[1]}
        for (ruta, tipo), fr in zip(casos, frases):
            c = cuenta.setdefault(tipo, [0, 0])
            c[0] += 1
            c[1] += bool(respuesta & set(fr.split()))
    def suma(prefijo):
        n = sum(v[0] for t, v in cuenta.items() if t.startswith(prefijo))
        a = sum(v[1] for t, v in cuenta.items() if t.startswith(prefijo))
        return n, 100.0 * a / max(1, n)
    nc, acierto = suma("correct")
    nf, fa = suma("wrong")
    sin = [v for t, v in cuenta.items() if t.startswith("wrong") and t != "wrong lead-in"]
    fa_sin = 100.0 * sum(v[1] for v in sin) / max(1, sum(v[0] for v in sin))
    return {"correctas": nc, "acierto": acierto, "falsas": nf, "fa": fa, "fa_sin": fa_sin,
            "tipos": {t: (v[0], 100.0 * v[1] / max(1, v[0])) for t, v in sorted(cuenta.items())},
            "rtf": cpu / max(audio, 1e-9), "audio": audio, "escenas": len(ESCENAS)}


# --------------------------------------------------------------------------------- task 3
DIGITOS = ["cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"]


def bigrama_digitos(ruta):
    """A digit bigram (#SLM): any digit first, any digit after a digit (0.8 shared evenly),
    the end after a digit with 0.2; log10 probabilities, no trigrams."""
    n = len(DIGITOS)
    sigue = " ".join("%s %d %.4f 0" % (w, i + 2, math.log10(0.8 / n))
                     for i, w in enumerate(DIGITOS))
    lineas = ["#SLM", "GRAMMAR digitos_bigrama", "#BEGIN", "UNIDADES %d" % (n + 2),
              "0 UNIGRAMA #_<ini> -99 0 BIGRAMAS: %d %s TRIGRAMAS: 0"
              % (n, " ".join("%s %d %.4f 0" % (w, i + 2, math.log10(1.0 / n))
                             for i, w in enumerate(DIGITOS))),
              "1 UNIGRAMA #_<fin> -1 0 BIGRAMAS: 0 TRIGRAMAS: 0"]
    for i, w in enumerate(DIGITOS):
        lineas.append("%d UNIGRAMA %s %.4f 0 BIGRAMAS: %d %s #_<fin> 1 %.4f 0 TRIGRAMAS: 0"
                      % (i + 2, w, math.log10(1.0 / n), n + 1, sigue, math.log10(0.2)))
    with open(ruta, "w", encoding="cp1252") as f:
        f.write("\n".join(lineas) + "\n")


def tarea_digitos(bin_dir, modelos, trabajo, n=60):
    """Digit strings with a JSGF digit loop and with a digit bigram, on the same audio."""
    unidades = g2p(bin_dir, DIGITOS)
    voc = os.path.join(trabajo, "digitos.voc")
    escribir_voc(voc, DIGITOS, unidades)
    gram = os.path.join(trabajo, "digitos.jsgf")
    with open(gram, "w", encoding="cp1252", newline="") as f:
        f.write("#JSGF V1.0;\r\ngrammar digitos;\r\n")
        f.write("public <s> = <digito>+;\r\n")
        f.write("<digito> = %s;\r\n" % lista(DIGITOS))
    slm = os.path.join(trabajo, "digitos.slm")
    bigrama_digitos(slm)
    resultados = {}
    for nombre, g in (("jsgf", gram), ("bigrama", slm)):
        flags = os.path.join(trabajo, "digitos_%s.flg" % nombre)
        with open(flags, "w", encoding="cp1252") as f:
            f.write(flags_lineas(modelos, voc, g))
        resultados[nombre] = flags
    audio_dir = os.path.join(trabajo, "digitos")
    os.makedirs(audio_dir, exist_ok=True)
    azar = random.Random(42)
    casos = []
    for i in range(n):
        ref = [azar.choice(DIGITOS) for _ in range(azar.randint(3, 7))]
        ruta = os.path.join(audio_dir, "d%d.wav" % i)
        voz = VOCES[i % len(VOCES)]
        texto = " ".join(ref)
        a = random.Random(9000 + i)
        if not os.path.exists(ruta):
            sintetizar(texto, voz, ruta, a)
        casos.append((ruta, ref))
    total = sum(len(r) for _, r in casos)
    audio = sum(duracion(r) for r, _ in casos)
    for nombre, flags in list(resultados.items()):
        frases, cpu = reconocer(bin_dir, flags, [r for r, _ in casos], trabajo)
        errores = sum(distancia(r, fr.split()) for (_, r), fr in zip(casos, frases))
        cadenas = sum(1 for (_, r), fr in zip(casos, frases) if fr.split() == r)
        resultados[nombre] = {"n": n, "palabras": total, "audio": audio,
                              "acierto": 100.0 * (total - errores) / max(1, total),
                              "cadenas": 100.0 * cadenas / max(1, n),
                              "rtf": cpu / max(audio, 1e-9)}
    return resultados


def main():
    if len(sys.argv) != 5:
        sys.stderr.write(__doc__.split("usage: ")[1])
        return 2
    bin_dir, modelos, corpus, trabajo = sys.argv[1:]
    os.makedirs(trabajo, exist_ok=True)
    print("Recognising with %s/sendrel-reco and the models in %s" % (bin_dir, modelos))
    a = tarea_aisladas(bin_dir, modelos, corpus, trabajo)
    j = tarea_juego(bin_dir, modelos, trabajo)
    j2 = tarea_juego(bin_dir, modelos, trabajo, enunciado_solo=True)
    d = tarea_digitos(bin_dir, modelos, trabajo)
    print("| task | utterances | audio (s) | result | target | RTF |")
    print("|---|---|---|---|---|---|")
    print("| isolated words (aisladas, %d-word vocabulary) | %d | %.0f | word accuracy %.1f %% "
          "| >= 95 %% | %.3f |" % (a["vocab"], a["n"], a["audio"], a["acierto"], a["rtf"]))
    for nombre, r in (("game", j), ("game, lead-in may stand alone", j2)):
        print("| %s: correct answers (%d scenes) | %d | %.0f (all) | answer in frase %.1f %% "
              "| >= 95 %% | %.3f |" % (nombre, r["escenas"], r["correctas"], r["audio"],
                                       r["acierto"], r["rtf"]))
        print("| %s: wrong answers + silence | %d | | false acceptance %.1f %% (%.1f %% without "
              "the lead-in) | <= 5 %% | |" % (nombre, r["falsas"], r["fa"], r["fa_sin"]))
    for nombre, r in (("JSGF digit loop", d["jsgf"]), ("digit bigram", d["bigrama"])):
        print("| digit strings, %s | %d (%d digits) | %.0f | word accuracy %.1f %%, "
              "strings %.1f %% | | %.3f |" % (nombre, r["n"], r["palabras"], r["audio"],
                                              r["acierto"], r["cadenas"], r["rtf"]))
    print()
    print("Game task by form (answer word in frase; game grammar / lead-in may stand alone):")
    for tipo, (n, pct) in j["tipos"].items():
        print("  %-24s %3d  %5.1f %%  %5.1f %%" % (tipo, n, pct, j2["tipos"][tipo][1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
