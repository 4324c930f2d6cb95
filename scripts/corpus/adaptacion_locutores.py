#!/usr/bin/env python3
"""What adapting the models to one learner buys: for every held-out speaker group of a fold,
the fold's models (trained without that speaker) are adapted on 20 of the speaker's own
recordings (`sendrel-entrenar adaptar`: 16 to adapt from, 4 held back to check that the
adaptation helps), and the game's judgement (bench program juicio_turnos, as locutores.py
runs it) is measured on the speaker's other recordings with the models before and after.
The adaptation recordings share no word with any scene's answer, so what is measured is
the voice being learnt, not the answers. Both conditions: with the telephone band the
adaptation recordings go through the same band, as a learner's headset would give them.
With ADAPTAR_DE=turnos the adaptation reads what a game keeps of an answer instead of the
recording: each one is said in a listening turn (room noise around it, as the game plan's
turns) and the recogniser's parameter file of that turn is what the models adapt from.

usage:
  adaptacion_locutores.py BIN_DIR MODELOS CORPUS_TSV PLIEGUE TRABAJO [--n N]
  adaptacion_locutores.py tabla TRABAJO [PLIEGUE...]
"""
import os
import subprocess
import sys

import comun
import locutores as lo

N_ADAPTACION = 20
MIN_PRUEBA = 5  # recordings left to test on, at least


def n_comprobacion(n):
    """Of n adaptation recordings, those held back to check the adaptation: one in five."""
    return max(1, n // 5)


def palabras_de_escenas(graba):
    """Every word of every phrase short enough to be a scene's answer: an adaptation
    recording must hold none of them, whatever scenes the plan then draws."""
    return {w for _, t in graba if 1 <= len(lo.palabras(t)) <= lo.MAX_PALABRAS_JUEGO
            for w in lo.palabras(t)}


def elegir_adaptacion(grupo, graba, n):
    """n recordings of the group whose words answer no scene (deterministic), or []."""
    prohibidas = palabras_de_escenas(graba)
    libres = [(w, t) for w, t in graba
              if len(lo.palabras(t)) > lo.MAX_PALABRAS_JUEGO and not set(lo.palabras(t)) & prohibidas]
    if len(libres) < n:
        # Long phrases that share a word with some scene: still never a scene's answer.
        libres = [(w, t) for w, t in graba if len(lo.palabras(t)) > lo.MAX_PALABRAS_JUEGO]
    azar = comun.rng("adaptacion", grupo)
    azar.shuffle(libres)
    return libres[:n] if len(libres) >= n else []


def parametros_de_turnos(bin_dir, modelos, elegidas, base, audio_dir, sala, condicion):
    """The recogniser's parameter file of each recording said in a game's listening turn."""
    turnos = []
    for k, (w, _) in enumerate(elegidas):
        raw = os.path.join(audio_dir, "%s_adapt_%s.raw" % (condicion, os.path.basename(w)[:-4]))
        lo.hacer_turno(w, raw, comun.rng("turno_adaptacion", w), sala, condicion == "telefono")
        turnos.append((k, "adaptacion", raw))
    destino = base + "_parametros"
    lo.juicio_turnos(bin_dir, modelos, base + "_turnos.tsv", [t for _, t in elegidas], turnos,
                     ["--parametros", destino])
    return [os.path.join(destino, "turno%03d.prm" % k) for k in range(len(elegidas))]


def adaptar(bin_dir, modelos, grupo, elegidas, trabajo, condicion, audio_dir, sala):
    """Adapted models of the group in `trabajo`, or None when the adaptation was refused."""
    base = os.path.join(trabajo, "adapt_%s_%s" % (lo.limpio(grupo), condicion))
    manifiesto = base + ".tsv"
    filas = []
    turnos = None
    if os.environ.get("ADAPTAR_DE") == "turnos":
        turnos = parametros_de_turnos(bin_dir, modelos, elegidas, base, audio_dir, sala, condicion)
    for k, (w, t) in enumerate(elegidas):
        if turnos:
            w = turnos[k]
        elif condicion == "telefono":
            tel = os.path.join(audio_dir, "tel_" + os.path.basename(w))
            lo.telefono_wav(w, tel)
            w = tel
        conjunto = "evaluacion" if k < n_comprobacion(len(elegidas)) else "entrenamiento"
        filas.append((w, conjunto, grupo, t))
    comun.escribir_manifiesto(manifiesto, filas)
    # ADAPTAR_OPCIONES: further options of sendrel-entrenar adaptar, to compare settings.
    r = subprocess.run([os.path.join(bin_dir, "sendrel-entrenar"), "adaptar", modelos, manifiesto,
                        base] + os.environ.get("ADAPTAR_OPCIONES", "").split(),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    informe = r.stdout.decode("cp1252", "replace") + r.stderr.decode("cp1252", "replace")
    if r.returncode not in (0, 1):
        raise RuntimeError("sendrel-entrenar adaptar (%d): %s" % (r.returncode, informe))
    return (base if r.returncode == 0 else None), informe.strip()


def evaluar(bin_dir, modelos, corpus, pliegue, trabajo, n):
    grupos = lo.PLIEGUES[pliegue]
    graba = lo.grabaciones(corpus, grupos)
    audio_dir = os.path.join(trabajo, "audio")
    os.makedirs(audio_dir, exist_ok=True)
    sala = lo.ruido_sala(audio_dir)
    res = {}
    for g in grupos:
        elegidas = elegir_adaptacion(g, graba[g], n)
        prueba = [x for x in graba[g] if x not in elegidas]
        if not elegidas or len(prueba) < MIN_PRUEBA:
            sys.stderr.write("  %s: pocas grabaciones para adaptar y probar\n" % g)
            continue
        for cond in lo.CONDICIONES:
            sys.stderr.write("  %s, %s: adaptacion y juego antes y despues\n" % (g, cond))
            destino = os.path.join(trabajo, pliegue)
            os.makedirs(destino, exist_ok=True)
            adaptados, informe = adaptar(bin_dir, modelos, g, elegidas, destino, cond, audio_dir,
                                         sala)
            fila = {"informe": informe, "aceptada": adaptados is not None}
            for clave, mods in (("antes", modelos), ("despues", adaptados or modelos)):
                d = os.path.join(destino, clave)
                os.makedirs(d, exist_ok=True)
                fila[clave] = lo.juego(bin_dir, mods, g, prueba, d, audio_dir, sala, cond)
            res["%s|%s" % (g, cond)] = fila
    lo.guardar_resultados(trabajo, pliegue, res)
    return res


def tabla(trabajo, pliegues):
    filas = lo.leer_resultados(trabajo, pliegues)
    print("| locutor | condicion | adaptacion | correctas puntuadas antes | despues "
          "| falsas puntuadas antes | despues |")
    print("|---|---|---|---|---|---|---|")
    totales = {}
    for clave in sorted(filas):
        g, cond = clave.split("|")
        r = filas[clave]
        cifras = []
        for lado in ("antes", "despues"):
            j = (r[lado] or {}).get("cuenta", {})
            v = lambda k, i: j.get(k, [0, 0, 0])[i]
            falsas_n = v("otra escena", 0) + v("otra frase", 0) + v("ruido", 0)
            falsas = v("otra escena", 2) + v("otra frase", 2) + v("ruido", 2)
            cifras.append((v("correcta", 2), v("correcta", 0), falsas, falsas_n))
        t = totales.setdefault(cond, [0] * 8)
        for i, x in enumerate(cifras[0] + cifras[1]):
            t[i] += x
        print("| %s | %s | %s | %s (%d) | %s | %s (%d) | %s |" % (
            g, cond, "si" if r["aceptada"] else "rechazada",
            lo.pct(cifras[0][0], cifras[0][1]), cifras[0][1], lo.pct(cifras[1][0], cifras[1][1]),
            lo.pct(cifras[0][2], cifras[0][3]), cifras[0][3], lo.pct(cifras[1][2], cifras[1][3])))
    for cond in sorted(totales):
        t = totales[cond]
        print("| **total** | %s | | %s (%d) | %s | %s (%d) | %s |" % (
            cond, lo.pct(t[0], t[1]), t[1], lo.pct(t[4], t[5]), lo.pct(t[2], t[3]), t[3],
            lo.pct(t[6], t[7])))


def main():
    a = sys.argv[1:]
    n = N_ADAPTACION
    if len(a) >= 2 and a[-2] == "--n":
        n = int(a[-1])
        a = a[:-2]
    if a[:1] == ["tabla"] and len(a) >= 2:
        tabla(a[1], a[2:] or list(lo.PLIEGUES))
    elif len(a) == 5:
        bin_dir, modelos, corpus, pliegue, trabajo = a
        evaluar(os.path.abspath(bin_dir), os.path.abspath(modelos), corpus, pliegue,
                os.path.abspath(trabajo), n)
        tabla(os.path.abspath(trabajo), [pliegue])
    else:
        sys.stderr.write(__doc__.split("usage:\n")[1])
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
