// Key/value and list files as written by hand or by other programs.
#include <gtest/gtest.h>

#include <random>

#include "ayudas_contenido.h"
#include "pares.h"
#include "texto1252.h"

namespace quorvel {
namespace {

using pruebas::EnCarpetaTemporal;
using pruebas::EscribirBytes;

// One line of input and what it must parse to. When cuenta is false the line must give no pair,
// and the loop moves on before reading clave and valor, so those rows leave both empty.
struct CasoLinea {
  const char *linea;
  bool cuenta;
  const char *clave;
  const char *valor;
};

TEST(LeerPares, CadaLineaSegunSuForma) {
  // The position of the first quote decides what a second "=" means: in "a = b = 'c'" it comes
  // before the quote and the line is dropped, in '2+2=4' it comes after and is text. A pair may
  // also have an empty key or an empty value, so callers cannot take either as present.
  const CasoLinea casos[] = {
      {"id = 'perro'", true, "id", "perro"},
      {"id = 'perro'\r", true, "id", "perro"},
      {"ID : = 'x'", true, "ID", "x"},                       // blank and colon leave the key
      {"a.b,c:d\t= 'v'", true, "abcd", "v"},
      {"clave_larga = 'v'", true, "clave_larga", "v"},       // "_" stays
      {"planteamiento = '2+2=4'", true, "planteamiento", "2+2=4"},  // "=" inside the value
      {"a = b = 'c'", false, "", ""},                        // a second "=" before the value
      {"planteamiento = 'cuesta 5$ nada'", true, "planteamiento", ""},  // "$" cuts, one quote left
      {"$ id = 'x'", false, "", ""},                         // a comment line
      {"id $= 'x'", false, "", ""},                          // the "=" is inside the comment
      {"sin comillas = hola", true, "sincomillas", ""},
      {"x = ''", true, "x", ""},
      {"x = 'a' 'b'", true, "x", "a"},
      {"k = 'va'lor'", true, "k", "va"},                     // a quote ends the value
      {"= 'solo valor'", true, "", "solo valor"},
      {"", false, "", ""},
      {"   ", false, "", ""},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.linea);
    const std::vector<Par> pares = AnalizarPares(c.linea);
    if (!c.cuenta) {
      EXPECT_TRUE(pares.empty());
      continue;
    }
    // Must stop the test here, since the next lines index pares[0].
    ASSERT_EQ(pares.size(), 1u);
    EXPECT_EQ(pares[0].clave, c.clave);
    EXPECT_EQ(pares[0].valor, c.valor);
  }
}

TEST(LeerPares, LineasEnOrdenConCrLfYSinFinalDeLinea) {
  // Five lines, three pairs: the blank line and "nada" have no "=", and "ultima" ends at the end
  // of the text instead of at a line break.
  const auto pares = AnalizarPares("id = 'a'\r\n\r\nnada\r\nvalor = 'b'\r\nultima = 'c'");
  ASSERT_EQ(pares.size(), 3u);
  EXPECT_EQ(pares[0].valor, "a");
  EXPECT_EQ(pares[1].clave, "valor");
  EXPECT_EQ(pares[2].valor, "c");
}

TEST(LeerPares, ClavesSinMayusculasPorLaTabla1252) {
  EXPECT_TRUE(MismaClave("ACCI\xD3N", "acci\xF3n"));
  EXPECT_TRUE(MismaClave("Modo_Plant", "modo_plant"));
  EXPECT_FALSE(MismaClave("accion", "acci\xF3n"));  // the accent is part of the key
}

TEST(Texto1252, MayusculasYMinusculasPorLaTabla) {
  // The distance between cases is not constant: 0x20 for 'A' and 0xC1, but 0x10 for 0x8A and 0x60
  // for 0x9F. Adding a fixed offset would fail the last two pairs.
  const std::pair<char, char> pares[] = {{'A', 'a'},       {'Z', 'z'},       {'\xC1', '\xE1'},
                                         {'\xD1', '\xF1'}, {'\xDC', '\xFC'}, {'\x8A', '\x9A'},
                                         {'\x9F', '\xFF'}};
  for (auto [mayuscula, minuscula] : pares) {
    EXPECT_EQ(Minuscula1252(mayuscula), minuscula);
    EXPECT_EQ(Mayuscula1252(minuscula), mayuscula);
  }
  // Not letters, or no one-byte partner: unchanged.
  for (char c : {'\xD7', '\xF7', '\xDF', '1', '~', '\xBF'}) {
    // 0xD7 and 0xF7 are the multiplication and division signs, 0x20 apart in the middle of the
    // accented letters, so a plain range check would turn one into the other.
    EXPECT_EQ(Minuscula1252(c), c);
    EXPECT_EQ(Mayuscula1252(c), c);
  }
  // This comparison folds ASCII letters only, so the accented capital differs from its small form
  // here, although Minuscula1252 pairs the two.
  EXPECT_TRUE(IgualesSinMayusculasAscii("HoLa", "hola"));
  EXPECT_FALSE(IgualesSinMayusculasAscii("\xC1rbol", "\xE1rbol"));
}

class LeerParesArchivo : public EnCarpetaTemporal {};

TEST_F(LeerParesArchivo, ArchivoQueNoExisteAvisaYNoDaPares) {
  EXPECT_TRUE(LeerPares("Temas\\no\\hay.scn").empty());
  ASSERT_EQ(avisos.mensajes.size(), 1u);
  // The path as the system writes it, with '/'.
  EXPECT_EQ(avisos.mensajes[0].first,
            "El archivo : \n'Temas/no/hay.scn'\nNo existe o no pudo abrirse");
  EXPECT_EQ(avisos.mensajes[0].second, "Error");
}

TEST_F(LeerParesArchivo, RutaConBarrasInvertidasYArchivoVacio) {
  EscribirBytes("a/b.scn", "id = 'x'\r\n");
  EscribirBytes("a/vacio.scn", "");
  const auto pares = LeerPares("a\\b.scn");
  ASSERT_EQ(pares.size(), 1u);
  EXPECT_EQ(pares[0].valor, "x");
  EXPECT_TRUE(LeerPares("a\\vacio.scn").empty());
  // The notice is what tells a missing file from an empty one, because both return an empty list.
  EXPECT_TRUE(avisos.mensajes.empty());  // an empty file exists: nothing to tell
}

TEST_F(LeerParesArchivo, NoMiraMasAllaDeDiezMilLineas) {
  std::string texto;
  // Each line is a pair whose value is its own index from 0, so a last value of "9999" proves that
  // the first 10000 lines were kept, in order.
  for (int i = 0; i < 12000; ++i) texto += "k = '" + std::to_string(i) + "'\r\n";
  EscribirBytes("largo.scn", texto);
  const auto pares = LeerPares("largo.scn");
  ASSERT_EQ(pares.size(), kMaxLineasPares);
  EXPECT_EQ(pares.back().valor, "9999");
}

TEST_F(LeerParesArchivo, BasuraBinariaNoRompeNada) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 azar(7);
  std::string basura(200000, '\0');
  for (char &c : basura) c = static_cast<char>(azar() & 0xFF);
  // The leading line break closes whatever line the noise left open; otherwise a "$" or a quote in
  // it could swallow this pair. Random bytes hold about 200000 / 256 = 781 line breaks, far below
  // the line limit, so the last line is still reached.
  basura += "\nid = 'fin'";
  EscribirBytes("basura.scn", basura);
  const auto pares = LeerPares("basura.scn");
  ASSERT_FALSE(pares.empty());
  EXPECT_EQ(pares.back().valor, "fin");
}

TEST_F(LeerParesArchivo, UnaCarpetaNoEsUnArchivo) {
  // On POSIX systems a folder can be opened for reading and fail only when read, so a successful
  // open does not prove there is a file.
  std::filesystem::create_directory("carpeta.scn");
  EXPECT_TRUE(LeerPares("carpeta.scn").empty());
  EXPECT_EQ(avisos.mensajes.size(), 1u);
}

class LeerListaArchivo : public EnCarpetaTemporal {};

TEST_F(LeerListaArchivo, EntradasEntreComillasSinRepetidosEnSuOrden) {
  // Of nine lines four names remain: 'casa' and the capital accented one repeat earlier entries
  // ignoring case, "sin comillas" and '' hold no name, and "$" comments out 'c'. Text before or
  // after the quotes is ignored.
  EscribirBytes("temas.ltm",
                "'Casa'\r\n'casa'\r\n'\xE1rbol'\r\nsin comillas\r\n''\r\n'a' resto\r\nx'b'\r\n"
                "$'c'\r\n'\xC1RBOL'");
  std::vector<std::string> lista;
  // The result is 1 with four names read: it says that entries were found, not how many.
  EXPECT_EQ(LeerLista("temas.ltm", lista), 1);
  EXPECT_EQ(lista, (std::vector<std::string>{"Casa", "\xE1rbol", "a", "b"}));
}

TEST_F(LeerListaArchivo, AnadeALoQueHabiaYQuitaRepetidosDeTodo) {
  EscribirBytes("escenas.lsc", "'PERRO'\r\n'gato'\r\n");
  // The name already in the list comes first, so its spelling wins and 'PERRO' from the file is
  // dropped.
  std::vector<std::string> lista{"perro"};
  EXPECT_EQ(LeerLista("escenas.lsc", lista), 1);
  EXPECT_EQ(lista, (std::vector<std::string>{"perro", "gato"}));
}

TEST_F(LeerListaArchivo, SinArchivoOSinEntradasDaCeroSinAviso) {
  EscribirBytes("vacia.lsc", "nada\r\n''\r\n");
  std::vector<std::string> lista{"x"};
  // Unlike LeerPares, a missing list file raises no notice; the caller learns of it only from the
  // 0, which a file without entries returns too.
  EXPECT_EQ(LeerLista("no_existe.lsc", lista), 0);
  EXPECT_EQ(LeerLista("vacia.lsc", lista), 0);
  EXPECT_EQ(lista, (std::vector<std::string>{"x"}));
  EXPECT_TRUE(avisos.mensajes.empty());
}

}  // namespace
}  // namespace quorvel
