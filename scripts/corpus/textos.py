#!/usr/bin/env python3
"""Builds the texts that the synthesizer speaks: single words from a Spanish word list,
sentences chosen to cover every pair of neighbouring sounds (word edges included) several
times, spelled-out numbers, and the phrasings the games accept.

Usage: textos.py WORD_LIST OUT.tsv [--palabras N] [--frases N]
Output lines: source <TAB> text (UTF-8, normal spelling). Deterministic.
"""
import argparse
import collections
import sys

import comun

# ---- numbers --------------------------------------------------------------------------------
UNIDADES = ["cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve",
            "diez", "once", "doce", "trece", "catorce", "quince", "dieciséis", "diecisiete",
            "dieciocho", "diecinueve", "veinte", "veintiuno", "veintidós", "veintitrés",
            "veinticuatro", "veinticinco", "veintiséis", "veintisiete", "veintiocho",
            "veintinueve"]
DECENAS = ["", "", "", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta",
           "noventa"]
CENTENAS = ["", "ciento", "doscientos", "trescientos", "cuatrocientos", "quinientos",
            "seiscientos", "setecientos", "ochocientos", "novecientos"]


def numero(n):
    if n < 30:
        return UNIDADES[n]
    if n < 100:
        d, u = divmod(n, 10)
        return DECENAS[d] + ("" if u == 0 else " y " + UNIDADES[u])
    if n == 100:
        return "cien"
    if n < 1000:
        c, r = divmod(n, 100)
        return CENTENAS[c] + ("" if r == 0 else " " + numero(r))
    m, r = divmod(n, 1000)
    cab = "mil" if m == 1 else numero(m) + " mil"
    return cab + ("" if r == 0 else " " + numero(r))


# ---- game phrasings -------------------------------------------------------------------------
SUSTANTIVOS_M = ["perro", "gato", "libro", "coche", "árbol", "caballo", "pájaro", "zapato",
                 "sombrero", "reloj", "lápiz", "vaso", "plátano", "tren", "avión", "pez",
                 "ratón", "queso", "jardín", "barco", "conejo", "elefante", "tenedor", "cuchillo"]
SUSTANTIVOS_F = ["mesa", "silla", "casa", "manzana", "mascota", "puerta", "ventana", "flor",
                 "llave", "pelota", "camisa", "cuchara", "naranja", "vaca", "tortuga", "oveja",
                 "botella", "cama", "bicicleta", "jirafa", "muñeca", "taza", "fresa", "guitarra"]
PLURAL = {"árbol": "árboles", "reloj": "relojes", "lápiz": "lápices", "tren": "trenes",
          "avión": "aviones", "pez": "peces", "ratón": "ratones", "jardín": "jardines",
          "flor": "flores"}
COLORES = ["rojo", "roja", "azul", "verde", "amarillo", "amarilla", "blanco", "blanca", "negro",
           "negra", "marrón", "naranja", "rosa", "gris", "morado"]
FORMAS = ["redondo", "redonda", "cuadrado", "cuadrada", "alargado", "alargada", "grande",
          "pequeño", "pequeña", "mediano", "suave", "duro", "dura", "rugoso", "liso"]
SABORES = ["dulce", "salado", "amargo", "ácido", "picante"]
UTILIDADES = ["cortar", "escribir", "comer", "beber", "jugar", "dormir", "sentarse", "abrir",
              "limpiar", "cocinar", "viajar", "leer"]
MATERIALES = ["madera", "metal", "plástico", "cristal", "papel", "tela", "piedra", "hierro"]
VERBOS = [("correr", "corre", "corriendo"), ("saltar", "salta", "saltando"),
          ("nadar", "nada", "nadando"), ("volar", "vuela", "volando"),
          ("comer", "come", "comiendo"), ("dormir", "duerme", "durmiendo"),
          ("ladrar", "ladra", "ladrando"), ("cantar", "canta", "cantando"),
          ("leer", "lee", "leyendo"), ("escribir", "escribe", "escribiendo")]
ACCIONES = ["abrir", "cerrar", "coger", "dejar", "mirar", "empujar", "encender", "apagar",
            "subir", "bajar", "entrar", "salir", "usar", "romper", "tirar", "examinar"]
OBJETOS = ["puerta", "ventana", "llave", "caja", "cofre", "lámpara", "escalera", "armario",
           "cajón", "libro", "carta", "espada", "cuerda", "botella", "mapa", "linterna"]


def plural(p):
    if p in PLURAL:
        return PLURAL[p]
    return p + ("s" if p[-1] in "aeiouáéó" else "es")


def frases_de_juego(r):
    out = []
    for p in SUSTANTIVOS_M + SUSTANTIVOS_F:
        fem = p in SUSTANTIVOS_F
        det_s = r.choice(["una", "la"] if fem else ["un", "el"])
        det_p = r.choice(["unas", "las"] if fem else ["unos", "los"])
        out += [p, det_s + " " + p, det_p + " " + plural(p), "esto es " + det_s + " " + p,
                "es " + det_s + " " + p, "son " + det_p + " " + plural(p)]
    for c in COLORES + FORMAS:
        out += [c, "es " + c, "es de color " + c, "es de forma " + c]
    for s in SABORES:
        out += ["sabe " + s, "su sabor es " + s, "tiene sabor " + s, s]
    for u in UTILIDADES:
        out += ["sirve para " + u, "su utilidad es " + u, u]
    for m in MATERIALES:
        out += ["está formado por " + m, "está formado de " + m, "está compuesto por " + m,
                "está compuesto de " + m, "está hecho de " + m, m]
    for inf, ter, ger in VERBOS:
        out += [inf, ter, "está " + ger, ger]
    for a in ACCIONES:
        for o in r.sample(OBJETOS, 5):
            out.append(a + " " + o)
    out += ["sí", "no", "sí claro", "no sé", "no lo sé", "otra vez", "hola", "adiós",
            "el siguiente", "repite por favor", "ya está", "creo que es un perro"]
    return out


# ---- sentences ------------------------------------------------------------------------------
LETRAS_MULTI = ["'a", "'e", "'i", "'o", "'u", "~n", "~u", "ch", "ll", "rr", "qu"]


def letras(palabra):
    """Converter spelling cut into letters; close enough to sounds to steer the coverage."""
    out, i = [], 0
    while i < len(palabra):
        for m in LETRAS_MULTI:
            if palabra.startswith(m, i):
                out.append(m.replace("'", ""))
                i += len(m)
                break
        else:
            if palabra[i] != "h":
                out.append(palabra[i])
            i += 1
    return out


def pares(palabras):
    """Letter pairs with '#' at every word edge, as the recogniser frames each word."""
    res = []
    for p in palabras:
        l = ["#"] + letras(p) + ["#"]
        res += [(a, b) for a, b in zip(l, l[1:])]
    return res


def frases_de_cobertura(palabras, n, r, veces=4):
    """Greedy: among random candidate sentences, keep the one adding most pairs seen fewer
    than `veces` times; function words glue them so they sound like speech."""
    funcion = ["el", "la", "los", "las", "un", "una", "de", "en", "con", "y", "que", "por",
               "para", "es", "son", "muy", "su", "al", "del", "no", "se", "lo", "como", "más"]
    cuenta = collections.Counter()
    frases = []
    for _ in range(n):
        mejor, mejor_val = None, -1
        for _ in range(30):
            largo = r.randint(3, 7)
            ws = []
            for k in range(largo):
                ws.append(r.choice(funcion) if k % 2 == 1 and r.random() < 0.6
                          else r.choice(palabras))
            conv = comun.a_conversor(" ".join(ws))
            if conv is None:
                continue
            val = sum(1 for pq in set(pares(conv)) if cuenta[pq] < veces)
            if val > mejor_val:
                mejor, mejor_val = (ws, conv), val
        if mejor is None:
            continue
        frases.append(" ".join(mejor[0]))
        cuenta.update(pares(mejor[1]))
    return frases


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("lista")
    ap.add_argument("salida")
    ap.add_argument("--palabras", type=int, default=1400)
    ap.add_argument("--frases", type=int, default=700)
    ap.add_argument("--numeros", type=int, default=250)
    a = ap.parse_args()
    r = comun.rng("textos")

    todas = []
    with open(a.lista, encoding="utf-8") as f:
        for linea in f:
            w = linea.strip()
            if 2 <= len(w) <= 14 and w == w.lower() and " " not in w \
                    and comun.a_conversor(w) is not None:
                todas.append(w)
    todas = sorted(set(todas))
    if not todas:
        sys.exit("no usable words in " + a.lista)
    palabras = r.sample(todas, min(a.palabras, len(todas)))

    filas = [("palabra", w) for w in palabras]
    filas += [("numero", numero(r.choice([r.randint(0, 30), r.randint(0, 100),
                                          r.randint(100, 999), r.randint(1000, 9999)])))
              for _ in range(a.numeros)]
    filas += [("juego", t) for t in frases_de_juego(r)]
    filas += [("frase", t) for t in frases_de_cobertura(todas, a.frases, r)]
    vistos, unicas = set(), []
    for fuente, t in filas:
        if t not in vistos and comun.a_conversor(t) is not None:
            vistos.add(t)
            unicas.append((fuente, t))
    tmp = a.salida + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        for fuente, t in unicas:
            f.write(fuente + "\t" + t + "\n")
    import os
    os.replace(tmp, a.salida)
    print("%d textos -> %s" % (len(unicas), a.salida), file=sys.stderr)


if __name__ == "__main__":
    main()
