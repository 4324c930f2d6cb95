// Numbers and times in Spanish words, and number words read back into numbers.
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>

#include "captura.h"
#include "normalizacion.h"
#include "sendrel.h"

namespace sendrel::norma {

namespace {

// Indexed by the digit itself; menor_que_cien also joins these to "dieci" and "veinti".
constexpr std::array<const char *, 10> kUnidades = {"cero",  "uno",  "dos", "tres",  "cuatro",
                                                    "cinco", "seis", "siete", "ocho", "nueve"};
constexpr std::array<const char *, 6> kDiez = {"diez", "once", "doce", "trece", "catorce",
                                               "quince"};
// The first two entries are empty because numbers below 20 never reach this table.
constexpr std::array<const char *, 10> kDecenas = {"",        "",        "veinte",  "treinta",
                                                   "cuarenta", "cincuenta", "sesenta", "setenta",
                                                   "ochenta", "noventa"};
// Entry 1 is used only when something follows the hundred: 101 is "ciento uno", while 100 is
// handled apart as "cien".
constexpr std::array<const char *, 10> kCentenas = {
    "",           "ciento",      "doscientos", "trescientos", "cuatrocientos",
    "quinientos", "seiscientos", "setecientos", "ochocientos", "novecientos"};

// 1..99
void menor_que_cien(unsigned n, std::string &s) {
  if (n < 10) {
    s += kUnidades[n];
  } else if (n < 16) {
    s += kDiez[n - 10];
  } else if (n < 20) {
    // 16 to 19 are built from the unit: 16 gives "dieci" and kUnidades[6], "dieciseis", the
    // spelling kTabla holds.
    s += "dieci";
    s += kUnidades[n - 10];
  } else if (n == 20) {
    s += "veinte";
  } else if (n < 30) {
    s += "veinti";
    s += kUnidades[n - 20];
  } else {
    // 47 gives kDecenas[4], " y " and kUnidades[7]: "cuarenta y siete". A round ten stops after
    // the first part.
    s += kDecenas[n / 10];
    if (n % 10 != 0) {
      s += " y ";
      s += kUnidades[n % 10];
    }
  }
}

// 1..999; a round hundred other than 100 keeps a blank after it.
void menor_que_mil(unsigned n, std::string &s) {
  const unsigned c = n / 100, r = n % 100;
  if (c == 1 && r == 0) {
    s += "cien";
    return;
  }
  if (c > 0) {
    s += kCentenas[c];
    s += ' ';
  }
  if (r > 0) menor_que_cien(r, s);
}

} // namespace

// Splits n into millions, thousands and rest, and spells each group with menor_que_mil. 1234567
// gives 1, 234 and 567: "un mill'on doscientos treinta y cuatro mil quinientos sesenta y siete". n
// must not exceed 999999999, because a millions group of 1000 or more would index past kCentenas.
void cardinal(std::uint32_t n, std::string &s) {
  if (n == 0) {
    s += "cero";
    return;
  }
  const unsigned millones = n / 1000000, miles = (n / 1000) % 1000, resto = n % 1000;
  // Set once a group has been written, so that the blank goes between groups and never in front of
  // the first.
  bool algo = false;
  if (millones > 0) {
    if (millones == 1) {
      s += "un mill'on";
    } else {
      menor_que_mil(millones, s);
      s += " millones";
    }
    algo = true;
  }
  if (miles > 0) {
    if (algo) s += ' ';
    if (miles == 1) {
      s += "mil";
    } else {
      menor_que_mil(miles, s);
      s += " mil";
    }
    algo = true;
  }
  if (resto > 0) {
    if (algo) s += ' ';
    menor_que_mil(resto, s);
  }
}

// Minutes up to 30 are said after the current hour, later ones as what is missing to the next.
// 19:45 becomes hour 7, then 8: "ocho menos cuarto de la tarde". Both range checks come before any
// output, so a failure leaves s and hora_dicha untouched.
bool palabras_hora(int hh, int mm, std::string &s, int &hora_dicha) {
  if (hh > 24 || hh < 0) {
    std::fputs("La hora no es correcta \n", stderr);
    return false;
  }
  if (mm >= 60 || mm < 0) {
    std::fputs("El minuto no es correcto\n", stderr);
    return false;
  }
  int h = hh <= 12 ? hh : hh % 12;
  std::string cola;
  if (mm <= 30) {
    if (mm == 15) {
      cola = " y cuarto";
    } else if (mm == 30) {
      cola = " y media";
    } else if (mm != 0) {
      cola = " y ";
      cardinal(static_cast<std::uint32_t>(mm), cola);
    }
    if (h == 0) h = 12;
  } else {
    if (mm == 45) {
      cola = " menos cuarto";
    } else {
      cola = " menos ";
      cardinal(static_cast<std::uint32_t>(60 - mm), cola);
    }
    // Moves on to the next hour, wrapping on the 12-hour dial: 11:45 gives 12 % 12 = 0, said as
    // twelve, and 12:45 gives one.
    h = (h + 1) % 12;
    if (h == 0) h = 12;
  }
  // cardinal would write "uno", but the hour takes the feminine form.
  if (h == 1)
    s += "una";
  else
    cardinal(static_cast<std::uint32_t>(h), s);
  s += cola;
  // Tests the hour passed in, not the one said: 12:45 is "una menos cuarto" with no suffix.
  if (hh >= 13) s += " de la tarde";
  hora_dicha = h;
  return true;
}

namespace {

struct PalabraNumero {
  const char *palabra;
  int valor;
};

// The reverse table; "un", "una" and the million words are read as well, so that every text
// the forward conversion writes reads back to its number.
constexpr PalabraNumero kTabla[] = {
    {"cero", 0},         {"uno", 1},           {"dos", 2},           {"tres", 3},
    {"cuatro", 4},       {"cinco", 5},         {"seis", 6},          {"siete", 7},
    {"ocho", 8},         {"nueve", 9},         {"diez", 10},         {"once", 11},
    {"doce", 12},        {"trece", 13},        {"catorce", 14},      {"quince", 15},
    {"dieciseis", 16},   {"diecisiete", 17},   {"dieciocho", 18},    {"diecinueve", 19},
    {"veinte", 20},      {"veintiuno", 21},    {"veintidos", 22},    {"veintitres", 23},
    {"veinticuatro", 24}, {"veinticinco", 25}, {"veintiseis", 26},   {"veintisiete", 27},
    {"veintiocho", 28},  {"veintinueve", 29},  {"treinta", 30},      {"cuarenta", 40},
    {"cincuenta", 50},   {"sesenta", 60},      {"setenta", 70},      {"ochenta", 80},
    {"noventa", 90},     {"cien", 100},        {"ciento", 100},      {"doscientos", 200},
    {"trescientos", 300}, {"cuatrocientos", 400}, {"quinientos", 500}, {"seiscientos", 600},
    {"setecientos", 700}, {"ochocientos", 800}, {"novecientos", 900}, {"mil", 1000},
    {"coma", -1},        {"con", -1},          {"punto", -1},        {"un", 1},
    {"una", 1},          {"millon", 1000000},  {"millones", 1000000}};

constexpr long long kTope = 1LL << 53; // far beyond int, far from overflowing

// Totals within this bound convert to double exactly, which texto_a_decimal needs for its whole
// part.
long long saturar(long long v) { return v > kTope ? kTope : (v < -kTope ? -kTope : v); }

// Lowercase, without accents (Windows-1252 or the converter's apostrophe).
void sin_acentos(std::string_view palabra, std::string &s) {
  s.clear();
  // The unsigned type matters: as a signed char 0xE1 would be negative and match none of the
  // cases.
  for (unsigned char c : palabra) {
    switch (c) {
    case 0xE1: case 0xC1: s += 'a'; break;
    case 0xE9: case 0xC9: s += 'e'; break;
    case 0xED: case 0xCD: s += 'i'; break;
    case 0xF3: case 0xD3: s += 'o'; break;
    case 0xFA: case 0xDA: s += 'u'; break;
    case '\'': break;
    default:
      s += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    }
  }
}

bool es_separador(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Calls f with each word as a view into texto; f returns false to stop the walk. Runs of
// separators count as one, so the double blank cardinal writes in "doscientos  mil" does no harm.
template <typename F> void por_palabras(std::string_view texto, F &&f) {
  std::size_t i = 0;
  while (i < texto.size()) {
    while (i < texto.size() && es_separador(texto[i])) ++i;
    std::size_t j = i;
    while (j < texto.size() && !es_separador(texto[j])) ++j;
    if (j > i && !f(texto.substr(i, j - i))) return;
    i = j;
  }
}

// Sum of number words with "mil" and "millones" as multipliers.
struct Acumulador {
  // millones holds the closed million groups, actual the words since the last million word. "dos
  // millones tres mil cinco" leaves 2000000 in the first and 3005 in the second.
  long long millones = 0;
  long long actual = 0;
  void sumar(std::string_view palabra) {
    // Kept between calls to reuse its memory, one per thread so that concurrent calls do not share
    // it.
    thread_local std::string limpia;
    sin_acentos(palabra, limpia);
    const int v = valor_palabra(limpia);
    if (v == 1000000) {
      // A million word with nothing before it counts as one million. Clearing actual then starts
      // the group below the millions.
      millones = saturar(millones + saturar((actual == 0 ? 1 : actual) * 1000000));
      actual = 0;
    } else if (v == 1000) {
      // everything said before "mil" counts in thousands; "mil" alone is one thousand
      actual = actual == 0 ? 1000 : saturar(actual * 1000);
    } else {
      // Words outside the table, such as the "y" of "treinta y dos", have value 0 and change
      // nothing.
      actual = saturar(actual + v);
    }
  }
  long long total() const { return saturar(millones + actual); }
};

// Out-of-range values go to the nearest int limit instead of wrapping.
int a_int(long long v) {
  return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

} // namespace

// The word must already be lowercase and without accents, as sin_acentos leaves it. "cero" and an
// unknown word both return 0; only `conocida` tells them apart.
int valor_palabra(std::string_view palabra, bool *conocida) {
  for (const PalabraNumero &p : kTabla) {
    if (palabra == p.palabra) {
      if (conocida) *conocida = true;
      return p.valor;
    }
  }
  if (conocida) *conocida = false;
  return 0;
}

long long texto_a_numero(std::string_view texto) {
  Acumulador a;
  por_palabras(texto, [&](std::string_view p) {
    a.sumar(p);
    return true;
  });
  return a.total();
}

// Each word must be worth 0 to 9; tens and separator words (-1) end the walk with false. Zeros are
// kept: "cero cero siete" gives "007". After a failure digitos may hold the digits read so far.
bool texto_a_digitos(std::string_view texto, std::string &digitos) {
  digitos.clear();
  bool ok = true;
  std::string limpia;
  por_palabras(texto, [&](std::string_view p) {
    sin_acentos(p, limpia);
    bool conocida = false;
    const int v = valor_palabra(limpia, &conocida);
    if (!conocida || v < 0 || v > 9) {
      ok = false;
      return false;
    }
    digitos.push_back(static_cast<char>('0' + v));
    return true;
  });
  return ok && !digitos.empty();
}

// Words before the first separator word ("coma", "con", "punto") form the whole part, the later
// ones the fraction, read as one number and scaled by its digit count. "tres coma cero cinco" has
// one leading zero and a fraction of 5, so 5 / 100 is added to 3: 3.05.
double texto_a_decimal(std::string_view texto) {
  Acumulador entera, fraccion;
  bool en_fraccion = false, solo_ceros = true;
  int ceros = 0; // zeros written before the first significant fraction word
  std::string limpia;
  por_palabras(texto, [&](std::string_view p) {
    sin_acentos(p, limpia);
    const int v = valor_palabra(limpia);
    if (!en_fraccion) {
      if (v == -1)
        en_fraccion = true;
      else
        entera.sumar(p);
      return true;
    }
    // Compares the text because unknown words also have value 0. Leading zeros are counted apart
    // since they would vanish in the sum.
    if (solo_ceros && limpia == "cero") {
      ++ceros;
      return true;
    }
    solo_ceros = false;
    fraccion.sumar(p);
    return true;
  });
  double valor = static_cast<double>(entera.total());
  const long long f = fraccion.total();
  if (en_fraccion && f > 0) {
    int cifras = 0;
    for (long long x = f; x > 0; x /= 10) ++cifras;
    double divisor = 1.0; // an exact power of ten up to 1e22, so the quotient rounds once
    // Past about 308 steps the divisor is infinite and the quotient 0, so stopping at 400 changes
    // no result.
    for (int k = 0; k < cifras + ceros && k < 400; ++k) divisor *= 10.0;
    valor += static_cast<double>(f) / divisor;
  }
  return valor;
}

} // namespace sendrel::norma

using namespace sendrel::norma;

extern "C" {

// A null text gives 0, the same as "cero"; totals beyond int are clamped by a_int.
SENDREL_API int reco_text2numero(const char *texto) try {
  if (!texto) return 0;
  return a_int(texto_a_numero(texto));
}
SENDREL_CAPTURA("reco_text2numero", 0)

SENDREL_API int reco_text2digito(const char *texto) try {
  if (!texto) return -1;
  std::string d;
  if (!texto_a_digitos(texto, d)) return -1;
  long long v = 0;
  for (char c : d) {
    v = v * 10 + (c - '0');
    // Checked after each digit, so v cannot overflow however many digits there are. Leading zeros
    // are lost here: "cero siete" returns 7.
    if (v > INT_MAX) return -1;
  }
  return static_cast<int>(v);
}
SENDREL_CAPTURA("reco_text2digito", -1)

SENDREL_API int reco_text2digito_c(const char *texto, char *salida, int tam) try {
  if (!salida) return -2;
  if (!texto) return -1;
  std::string d;
  if (!texto_a_digitos(texto, d)) return -1;
  if (tam <= 0) return -3;
  // The digits are appended to the text already in salida, which must therefore be terminated
  // within tam bytes. With tam 8 and "ab" inside, five digits and the terminator still fit;
  // otherwise -3 is returned and the buffer stays unchanged.
  const std::size_t ocupado = strnlen(salida, static_cast<std::size_t>(tam));
  if (ocupado >= static_cast<std::size_t>(tam) ||
      ocupado + d.size() + 1 > static_cast<std::size_t>(tam))
    return -3;
  std::memcpy(salida + ocupado, d.data(), d.size());
  salida[ocupado + d.size()] = '\0';
  return 1;
}
SENDREL_CAPTURA("reco_text2digito_c", -1)

SENDREL_API double reco_text2decimal(const char *texto) try {
  if (!texto) return 0.0;
  return texto_a_decimal(texto);
}
SENDREL_CAPTURA("reco_text2decimal", 0.0)

} // extern "C"
