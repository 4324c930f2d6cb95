// The text splitter every phrase rule relies on.
#include <gtest/gtest.h>

#include "ayudas_contenido.h"
#include "troceador.h"

namespace quorvel {
namespace {

TEST(CTroceador, TrozosSegunLosBlancos) {
  struct Caso {
    const char *texto;
    std::vector<std::string> trozos;
  };
  const Caso casos[] = {
      {"uno dos tres", {"uno", "dos", "tres"}},
      {"esto es ", {"esto", "es", ""}},      // ends in the separator: a last, empty piece
      {"a  b", {"a", "", "b"}},              // two separators: an empty piece
      {" a", {"", "a"}},
      {"palabra", {}},                       // no separator: no piece at all
      {"", {}},
      {" ", {"", ""}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(CTroceador::Trozos(c.texto), c.trozos);
  }
}

TEST(CTroceador, PedirDeMasAvisaYNoConsume) {
  pruebas::AvisosCapturados avisos;
  CAvisos *previos = PonerAvisos(&avisos);
  CTroceador t("abrir");
  EXPECT_EQ(t.QuedanTrozos(), 0);
  EXPECT_EQ(t.SiguienteTrozo(), "");
  ASSERT_EQ(avisos.mensajes.size(), 1u);
  EXPECT_EQ(avisos.mensajes[0].first, "Error al procesar. Por favor int\xE9ntalo de nuevo.");
  // Dorvik asks twice, for action and object: the object is then the whole sentence.
  EXPECT_EQ(t.SiguienteTrozo(), "abrir");
  EXPECT_EQ(avisos.mensajes.size(), 1u);
  EXPECT_EQ(t.QuedanTrozos(), 0);

  CTroceador dos("abrir puerta");
  EXPECT_EQ(dos.SiguienteTrozo(), "abrir");
  EXPECT_EQ(dos.SiguienteTrozo(), "puerta");
  EXPECT_EQ(dos.QuedanTrozos(), 0);
  EXPECT_EQ(dos.SiguienteTrozo(), "");
  EXPECT_EQ(avisos.mensajes.size(), 2u);
  PonerAvisos(previos);
}

TEST(CTroceador, OtrosSeparadores) {
  CTroceador t("a, b, c");
  t.PonerSeparador(", ");
  std::vector<std::string> r;
  while (t.QuedanTrozos()) r.push_back(t.SiguienteTrozo());
  EXPECT_EQ(r, (std::vector<std::string>{"a", "b", "c"}));

  CTroceador vacio("a b");
  vacio.PonerSeparador("");  // would never consume anything: ignored
  r.clear();
  for (int i = 0; i < 10 && vacio.QuedanTrozos(); ++i) r.push_back(vacio.SiguienteTrozo());
  EXPECT_EQ(r, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace quorvel
