"""Our recogniser beside PocketSphinx (Debian's packages and its en-us model), paired, on grammars
of the same shapes and audio of the same lengths, and our front-end beside sphinx_fe.

Each recogniser hears speech of its own language (eSpeak NG, Spanish for ours, US English for
PocketSphinx), cut or padded with sox to the same lengths. Grammar shapes:
  10 palabras   one of 10 words (2 s files)
  bucle 97      any sequence of 97 words (one 60 s file)
  juego         the games' shape: a filler-phone loop around an optional lead-in, determiner
                and one of 200 answers (3 s files)
Every figure is a pair of whole-process runs, ours then PocketSphinx, repeated; the table gives
the median of each and the median of the ratios pair by pair (ours / PocketSphinx):
  CPU per second of audio   (CPU of the run - CPU of the same start on 0.1 s) / seconds heard
  peak memory               largest resident size of the decoding run
  start-up                  CPU of a run on 0.1 s of audio (models, dictionary, grammar)
  front-end alone           sendrel-param against sphinx_fe: one 87 s file, then 40 files in
                            one run (CPU per second of audio)

usage: comparar_pocketsphinx.py BUILD_DIR WORK_DIR [REPETICIONES]
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RAIZ, "scripts", "corpus"))
from evaluar_reconocedor import g2p  # noqa: E402  (word -> units, the engine's own converter)
PS_MODELO = "/usr/share/pocketsphinx/model/en-us"
FLAGS = ["-c S", "-t 30", "-b 125", "-B 125", "-I", "-f 16", "-A 0", "-m 0.99"]
# The CMU phone set: the English filler loop is made of one word per phone, as ours is.
FONOS_EN = ("AA AE AH AO AW AY B CH D DH EH ER EY F G HH IH IY JH K L M N NG OW OY P R S SH T "
            "TH UH UW V W Y Z ZH").split()
ENUNCIADO = {"es": ["en", "la", "imagen", "hay"], "en": ["in", "the", "picture", "there", "is"]}
DET = {"es": ["un", "una", "el", "la"], "en": ["a", "an", "the", "one"]}


def ejecutar(orden, entorno=None):
    """Runs a command to its end; returns (CPU seconds, peak resident MB, exit status). The peak
    comes from GNU time run in between: the rusage of a child forked from this Python process
    would count the copy of Python it was before its exec."""
    with tempfile.NamedTemporaryFile("r") as memoria:
        p = subprocess.Popen(["/usr/bin/time", "-q", "-f", "%M", "-o", memoria.name] + orden,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=entorno)
        _, estado, uso = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(estado)
        kb = memoria.read().split()
    return uso.ru_utime + uso.ru_stime, (float(kb[-1]) if kb else 0.0) / 1024.0, p.returncode


def palabras_es(n, azar):
    with open("/usr/share/dict/spanish", encoding="utf-8") as f:
        ws = [w.strip() for w in f]
    ws = [w for w in ws if 4 <= len(w) <= 8 and w.isalpha() and w.islower()]
    return azar.sample(ws, n)


def palabras_en(n, azar, dicc):
    ws = [w for w in dicc if 4 <= len(w) <= 8 and w.isalpha() and w.islower()]
    return azar.sample(sorted(ws), n)


def leer_cmudict():
    dicc = {}
    with open(os.path.join(PS_MODELO, "cmudict-en-us.dict"), encoding="utf-8") as f:
        for linea in f:
            partes = linea.split()
            if len(partes) > 1 and partes[0] not in dicc:
                dicc[partes[0]] = " ".join(partes[1:])
    return dicc


def sintetizar(texto, voz, ruta, segundos, azar):
    """eSpeak NG speech cut or padded to exactly `segundos`, 16 kHz 16-bit mono."""
    crudo = ruta + ".crudo.wav"
    subprocess.run(["espeak-ng", "-v", voz, "-s", str(azar.randint(140, 180)), "-w", crudo, texto],
                   check=True, stderr=subprocess.DEVNULL)
    subprocess.run(["sox", crudo, "-r", "16000", "-c", "1", "-b", "16", ruta, "pad", "0.3",
                    str(segundos), "trim", "0", str(segundos), "dither"],
                   check=True, stderr=subprocess.DEVNULL)
    os.remove(crudo)


def jsgf(ruta, reglas):
    with open(ruta, "w", encoding="cp1252", newline="") as f:
        f.write("#JSGF V1.0;\ngrammar g;\n")
        for r in reglas:
            f.write(r + "\n")


def alternativas(ws, etiquetas):
    return " | ".join(("%s {%s}" % (w, w)) if etiquetas else w for w in ws)


class Tarea:
    """One grammar shape for both recognisers: grammar, dictionary and audio files."""

    def __init__(self, nombre, dir_, bin_dir, azar, dicc_en, forma, segundos, ficheros):
        self.nombre = nombre
        self.audio_s = segundos * ficheros
        os.makedirs(dir_, exist_ok=True)
        n = {"10": 10, "97": 97, "juego": 200}[forma]
        es, en = palabras_es(n, azar), palabras_en(n, azar, dicc_en)
        fonos_es = [l.split()[0] for l in open(os.path.join(RAIZ, "datos/muestras/saludo.voc"),
                                               encoding="cp1252") if l.strip()]
        fonos_en = ["ph_" + p.lower() for p in FONOS_EN]
        todas_es = es + (ENUNCIADO["es"] + DET["es"] if forma == "juego" else [])
        todas_en = en + (ENUNCIADO["en"] + DET["en"] if forma == "juego" else [])
        # Ours: vocabulary, grammar, flags.
        uni = g2p(bin_dir, todas_es)
        todas_es = [w for w in todas_es if w in uni]
        es = [w for w in es if w in uni]
        self.voc = os.path.join(dir_, "es.voc")
        with open(self.voc, "w", encoding="cp1252", newline="") as f:
            for w in todas_es:
                f.write("%s %s\r\n" % (w, uni[w]))
            if forma == "juego":
                for p in fonos_es:
                    f.write("%s %s\r\n" % (p, p))
        # PocketSphinx: a dictionary of just the grammar's words.
        self.dic = os.path.join(dir_, "en.dict")
        with open(self.dic, "w", encoding="utf-8") as f:
            for w in todas_en:
                f.write("%s %s\n" % (w, dicc_en[w]))
            if forma == "juego":
                for p, q in zip(fonos_en, FONOS_EN):
                    f.write("%s %s\n" % (p, q))
        self.g_es, self.g_en = os.path.join(dir_, "es.jsgf"), os.path.join(dir_, "en.gram")
        for g, ws, fonos, idioma, etq in ((self.g_es, es, fonos_es, "es", True),
                                          (self.g_en, en, fonos_en, "en", False)):
            if forma == "10":
                jsgf(g, ["public <s> = %s;" % alternativas(ws, etq)])
            elif forma == "97":
                jsgf(g, ["public <s> = <w>+;", "<w> = %s;" % alternativas(ws, etq)])
            else:
                jsgf(g, ["public <s> = <f>* [[<e>] [<d>] <r>] <f>*;",
                         "<f> = %s;" % alternativas(fonos, etq),
                         "<e> = %s;" % " ".join(ENUNCIADO[idioma]),
                         "<d> = %s;" % alternativas(DET[idioma], etq),
                         "<r> = %s;" % alternativas(ws, etq)])
        self.flg = os.path.join(dir_, "es.flg")
        with open(self.flg, "w") as f:
            f.write("\n".join(["-u " + os.path.join(RAIZ, "datos/cosas/subfonemas.uni"),
                               "-M " + os.path.join(RAIZ, "datos/cosas/modelo_Tesu.cdhmm"),
                               "-v " + self.voc, "-g " + self.g_es] + FLAGS) + "\n")
        # Audio: sentences the grammar accepts, each language in its own voice.
        self.wav_es, self.wav_en = [], []
        for i in range(ficheros):
            if forma == "97":
                frase_es = " ".join(azar.choice(es) for _ in range(200))
                frase_en = " ".join(azar.choice(en) for _ in range(200))
            elif forma == "juego":
                frase_es = " ".join(ENUNCIADO["es"] + [azar.choice(DET["es"]), azar.choice(es)])
                frase_en = " ".join(ENUNCIADO["en"] + [azar.choice(DET["en"]), azar.choice(en)])
            else:
                frase_es, frase_en = azar.choice(es), azar.choice(en)
            for frase, voz, lista, lado in ((frase_es, "es", self.wav_es, "es"),
                                            (frase_en, "en-us", self.wav_en, "en")):
                ruta = os.path.join(dir_, "%s_%02d.wav" % (lado, i))
                sintetizar(frase, voz, ruta, segundos, azar)
                lista.append(ruta)
        self.corto = os.path.join(dir_, "corto.wav")
        subprocess.run(["sox", "-n", "-r", "16000", "-c", "1", "-b", "16", self.corto, "synth",
                        "0.1", "whitenoise", "vol", "0.01"], check=True)
        self.reco_dir = os.path.join(dir_, "reco")
        os.makedirs(os.path.join(self.reco_dir, "gui"), exist_ok=True)

    def nuestro(self, bin_dir, ficheros):
        return [os.path.join(bin_dir, "sendrel-reco"), "-F", self.flg] + ficheros

    def suyo(self, ficheros):
        ctl = os.path.join(os.path.dirname(self.flg), "ctl_%d.txt" % len(ficheros))
        with open(ctl, "w") as f:
            for w in ficheros:
                f.write(os.path.splitext(w)[0] + "\n")
        return ["pocketsphinx_batch", "-hmm", os.path.join(PS_MODELO, "en-us"), "-dict", self.dic,
                "-jsgf", self.g_en, "-ctl", ctl, "-cepdir", "/", "-cepext", ".wav", "-adcin", "yes",
                "-adchdr", "44", "-hyp", "/dev/null", "-logfn", "/dev/null"]


def pares(a, b, entorno, n):
    """n runs of a and of b in turn (after one of each not counted)."""
    ejecutar(a, entorno)
    ejecutar(b, entorno)
    ra, rb = [], []
    for _ in range(n):
        ra.append(ejecutar(a, entorno))
        rb.append(ejecutar(b, entorno))
    for r, orden in ((ra, a), (rb, b)):
        if any(x[2] != 0 for x in r):
            sys.exit("comparar_pocketsphinx: fallo (estado %d): %s" % (r[0][2], " ".join(orden)))
    return ra, rb


def fila(nombre, a, b, unidad):
    cociente = statistics.median(x / y for x, y in zip(a, b) if y > 0)
    print("| %-36s | %10.4f | %10.4f | %6.2f | %s |" % (nombre, statistics.median(a),
                                                       statistics.median(b), cociente, unidad))


def main():
    bin_dir = os.path.abspath(os.path.join(sys.argv[1], "bin"))
    trabajo = os.path.abspath(sys.argv[2])
    n = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    azar = random.Random(23)
    dicc_en = leer_cmudict()
    tareas = [Tarea("10 palabras", os.path.join(trabajo, "diez"), bin_dir, azar, dicc_en, "10", 2, 20),
              Tarea("bucle 97", os.path.join(trabajo, "bucle"), bin_dir, azar, dicc_en, "97", 60, 1),
              Tarea("juego", os.path.join(trabajo, "juego"), bin_dir, azar, dicc_en, "juego", 3, 20)]
    print("| figure | ours | PocketSphinx | ours/PS | unit |")
    print("|---|---|---|---|---|")
    for t in tareas:
        entorno = dict(os.environ, RECO=t.reco_dir)
        ia, ib = pares(t.nuestro(bin_dir, [t.corto]), t.suyo([t.corto]), entorno, n)
        da, db = pares(t.nuestro(bin_dir, t.wav_es), t.suyo(t.wav_en), entorno, n)
        cpu_a = [(d[0] - i[0]) / t.audio_s for d, i in zip(da, ia)]
        cpu_b = [(d[0] - i[0]) / t.audio_s for d, i in zip(db, ib)]
        fila("%s: CPU per second of audio" % t.nombre, cpu_a, cpu_b, "x real time")
        fila("%s: peak memory" % t.nombre, [x[1] for x in da], [x[1] for x in db], "MB")
        fila("%s: start-up" % t.nombre, [x[0] for x in ia], [x[0] for x in ib], "s CPU")

    # Front-end alone.
    fe = os.path.join(trabajo, "frontal")
    os.makedirs(os.path.join(fe, "gui"), exist_ok=True)
    largo = os.path.join(fe, "largo.wav")
    texto = " ".join(azar.choice(palabras_es(300, azar)) for _ in range(300))
    sintetizar(texto, "es", largo, 87, azar)
    uno = os.path.join(fe, "uno")
    os.makedirs(uno, exist_ok=True)
    cuarenta = []
    for i in range(40):
        w = os.path.join(fe, "f%02d.wav" % i)
        subprocess.run(["sox", largo, w, "trim", str(2 * i), "2"], check=True)
        cuarenta.append(w)
    lista = os.path.join(fe, "lista.txt")
    with open(lista, "w") as f:
        f.write("\n".join(cuarenta) + "\n")
    ctl = os.path.join(fe, "ctl.txt")
    with open(ctl, "w") as f:
        f.write("\n".join("f%02d" % i for i in range(40)) + "\n")
    salida_a, salida_b = os.path.join(fe, "nuestro"), os.path.join(fe, "suyo")
    os.makedirs(salida_a, exist_ok=True)
    os.makedirs(salida_b, exist_ok=True)
    entorno = dict(os.environ, RECO=fe)
    param = os.path.join(bin_dir, "sendrel-param")
    flags = os.path.join(RAIZ, "datos/param.flg")
    a, b = pares([param, "-F", flags, "-o", os.path.join(uno, "a.bin"), largo],
                 ["sphinx_fe", "-i", largo, "-o", os.path.join(uno, "b.mfc"), "-mswav", "yes"],
                 entorno, n)
    fila("front-end, one 87 s file", [x[0] / 87 for x in a], [x[0] / 87 for x in b], "x real time")
    a, b = pares([param, "-F", flags, "-d", salida_a, "-l", lista],
                 ["sphinx_fe", "-c", ctl, "-di", fe, "-do", salida_b, "-ei", "wav", "-eo", "mfc",
                  "-mswav", "yes"], entorno, n)
    fila("front-end, 40 files of 2 s, one run", [x[0] / 80 for x in a], [x[0] / 80 for x in b],
         "x real time")


if __name__ == "__main__":
    main()
