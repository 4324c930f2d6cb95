// sendrel-g2p as a user runs it: words typed in UTF-8 or Windows-1252, from the arguments or
// one per line on standard input, and the normalised text with -n.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "orden_prueba.h"

namespace fs = std::filesystem;

namespace {

using prueba_orden::Salida;

const std::string kG2p = std::string(ZUVELA_BIN) + "/sendrel-g2p";

// Runs the tool through the shell in a folder of its own, with `entrada` on standard input.
Salida ejecutar(const std::string &argumentos, const std::string &entrada = "") {
  char plantilla[] = "/tmp/sendrel_g2p_test_XXXXXX";
  if (!mkdtemp(plantilla)) return {};
  const fs::path dir = plantilla;
  std::ofstream(dir / "entrada.txt", std::ios::binary) << entrada;
  std::ofstream(dir / "excepciones.txt", std::ios::binary) << "km kil'ometros\n";
  const std::string orden = "cd '" + dir.string() + "' && '" + kG2p + "' " + argumentos +
                            " < entrada.txt 2>/dev/null";
  const Salida s = prueba_orden::EjecutarOrden(orden);
  fs::remove_all(dir);
  return s;
}

TEST(SendrelG2p, PalabrasConAcentosDesdeLosArgumentos) {
  ASSERT_TRUE(fs::exists(kG2p)) << kG2p << " has not been built";
  const Salida s = ejecutar("'ni\xc3\xb1o' 'Cami\xc3\xb3n'");
  EXPECT_EQ(s.estado, 0);
  EXPECT_EQ(s.texto,
            "ni\xc3\xb1o\n"
            "  paltofon: n i J o\n"
            "  fontofon: n i J o\n"
            "  fontosub: /#<n/ /n/ /n>i/ /n<i/ /i/ /i>J/ /i<J/ /J/ /J>o/ /J<o/ /o/ /o>#/ \n"
            "Cami\xc3\xb3n\n"
            "  paltofon: k a m j o n\n"
            "  fontofon: k a m j o n\n"
            "  fontosub: /#<k/ /k/ /k>a/ /k<a/ /a/ /a>m/ /a<m/ /m/ /m>j/ /m<j/ /j/ /j>o/ /j<o/ "
            "/o/ /o>n/ /o<n/ /n/ /n>#/ \n");
}

TEST(SendrelG2p, UnaPalabraPorLineaDesdeLaEntrada) {
  // Windows-1252 bytes and CR LF line ends; an empty line is skipped
  const Salida s = ejecutar("", "ping\xfcino\r\n\r\nguerra\n");
  EXPECT_EQ(s.estado, 0);
  EXPECT_NE(s.texto.find("ping\xfcino\n  paltofon: p i n G w i n o\n"), std::string::npos)
      << s.texto;
  EXPECT_NE(s.texto.find("guerra\n  paltofon: G e rr a\n"), std::string::npos) << s.texto;
}

TEST(SendrelG2p, PalabraRechazadaDaEstadoUno) {
  const Salida s = ejecutar("casa iraq");
  EXPECT_EQ(s.estado, 1);
  EXPECT_NE(s.texto.find("casa\n  paltofon: k a s a\n"), std::string::npos) << s.texto;
  EXPECT_NE(s.texto.find("error: no se puede transcribir \"iraq\""), std::string::npos)
      << s.texto;
}

TEST(SendrelG2p, TextoNormalizado) {
  const Salida s = ejecutar("-n", "Son las 7:45 y quedan 3 km\n\xc2\xbfQu\xc3\xa9 tal?\n");
  EXPECT_EQ(s.estado, 0);
  EXPECT_EQ(s.texto, "son las ocho menos cuarto y quedan tres kil'ometros\nqu'e tal\n");
  // ordinals stay in the encoding they were typed in
  EXPECT_EQ(ejecutar("-n 'la 1\xc2\xaa' 'el n\xc2\xba'").texto, "la uno\nel n\xc2\xba\n");
  EXPECT_EQ(ejecutar("-n 'el n\xba'").texto, "el n\xba\n");
  EXPECT_EQ(ejecutar("-x").estado, 2);
}

} // namespace
