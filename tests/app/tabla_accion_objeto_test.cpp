// The action-object table of a Dorvik scene.
#include <gtest/gtest.h>

#include "ayudas_contenido.h"
#include "tabla_accion_objeto.h"

namespace quorvel {
namespace {

using pruebas::EnCarpetaTemporal;
using pruebas::EscribirBytes;
using pruebas::LeerBytes;

// One cell of the table takes four lines: action, object, type and message, in that order, each
// value in single quotes and ended by CR LF. The key is spelled with byte F3, the 1252 "ó", so the
// comparisons below are byte for byte.
std::string Grupo(const std::string &a, const std::string &o, const std::string &t,
                  const std::string &m) {
  return "acci\xF3n = '" + a + "'\r\nobjeto = '" + o + "'\r\ntipo = '" + t + "'\r\nmensaje = '" +
         m + "'\r\n";
}

class Tabla : public EnCarpetaTemporal {
 protected:
  void SetUp() override {
    EnCarpetaTemporal::SetUp();
    std::filesystem::create_directories("Temas/Dorvik/casa");
    // Two actions by two objects give the four cells the tests ask for. The order of adding sets
    // the order in the file: abrir with puerta, abrir with ventana, then cerrar with both.
    escena.AgregarAccion("abrir");
    escena.AgregarAccion("cerrar");
    escena.AgregarObjeto("puerta");
    escena.AgregarObjeto("ventana");
  }
  CEscena escena;
  // The base has no extension and uses backslashes, while the checks on disk use forward slashes,
  // so the calls must translate the path as well.
  const std::string base = "Temas\\Dorvik\\casa\\salon";
};

TEST(RutaTabla, DeLaEscenaALaTabla) {
  // A missing extension is added, .scn is replaced and .pao is kept, so a caller may hold any of
  // the three forms.
  EXPECT_EQ(RutaTabla("a\\salon"), "a\\salon.pao");
  EXPECT_EQ(RutaTabla("a\\salon.scn"), "a\\salon.pao");
  EXPECT_EQ(RutaTabla("a\\salon.pao"), "a\\salon.pao");
}

TEST_F(Tabla, SeEscribeAccionPorAccionYSeLeeIgual) {
  const std::vector<CeldaAccionObjeto> celdas = {
      {"abrir", "puerta", "cambio", "pasillo"},
      {"abrir", "ventana", "Mensaje", "No pasa nada"},
      {"cerrar", "puerta", "Mensaje", "No puedes hacer eso"},
      {"cerrar", "ventana", "Mensaje", "Ya est\xE1 cerrada"}};
  // Written through the name with .pao and read below through the bare base: both must reach the
  // same file.
  GuardarTablaAccionObjeto(base + ".pao", escena, celdas);
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/salon.pao"),
            Grupo("abrir", "puerta", "cambio", "pasillo") +
                Grupo("abrir", "ventana", "Mensaje", "No pasa nada") +
                Grupo("cerrar", "puerta", "Mensaje", "No puedes hacer eso") +
                Grupo("cerrar", "ventana", "Mensaje", "Ya est\xE1 cerrada"));
  const auto leidas = LeerTablaAccionObjeto(base, 4);
  ASSERT_EQ(leidas.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(leidas[k].accion, celdas[k].accion);
    EXPECT_EQ(leidas[k].objeto, celdas[k].objeto);
    EXPECT_EQ(leidas[k].tipo, celdas[k].tipo);
    EXPECT_EQ(leidas[k].mensaje, celdas[k].mensaje);
  }
  EXPECT_TRUE(avisos.mensajes.empty());
}

TEST_F(Tabla, CeldasQueFaltanYEscenaSinObjetos) {
  // One cell is given for a scene of four. The other three are filled in with type "Mensaje" and
  // text "No pasa nada", so the file still has a group for each pair.
  GuardarTablaAccionObjeto(base, escena, {{"abrir", "puerta", "cambio", "pasillo"}});
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/salon.pao"),
            Grupo("abrir", "puerta", "cambio", "pasillo") +
                Grupo("abrir", "ventana", "Mensaje", "No pasa nada") +
                Grupo("cerrar", "puerta", "Mensaje", "No pasa nada") +
                Grupo("cerrar", "ventana", "Mensaje", "No pasa nada"));
  // Two actions or one, without objects there are no pairs: the table saved above is replaced by
  // an empty file, not kept.
  CEscena sinObjetos;
  sinObjetos.AgregarAccion("abrir");
  GuardarTablaAccionObjeto(base, sinObjetos, {});
  EXPECT_EQ(LeerBytes("Temas/Dorvik/casa/salon.pao"), "");
}

TEST_F(Tabla, SinTablaHayQueCrearla) {
  // Four cells are asked for but one marker row comes back, so a caller must look for "NECESARIO
  // CREAR" before indexing by cell.
  auto r = LeerTablaAccionObjeto(base, 4);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].accion, "NECESARIO CREAR");
  ASSERT_EQ(avisos.mensajes.size(), 1u);  // missing: the reader's box, once
  EXPECT_NE(avisos.mensajes[0].first.find("No existe o no pudo abrirse"), std::string::npos);

  EscribirBytes("Temas/Dorvik/casa/salon.pao", "");
  r = LeerTablaAccionObjeto(base, 4);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].accion, "NECESARIO CREAR");
  EXPECT_EQ(avisos.mensajes.size(), 1u);  // empty: nothing more shown
}

TEST_F(Tabla, MasOMenosGruposQueCeldas) {
  // Three whole groups, lines of unknown keys, and a broken fourth: the keys decide.
  EscribirBytes("Temas/Dorvik/casa/salon.pao",
                Grupo("a0", "o0", "t0", "m0") + "x = 'a1'\r\ny = 'o1'\r\nz = 't1'\r\nw = 'm1'\r\n" +
                    Grupo("a1", "o1", "t1", "m1") + Grupo("a2", "o2", "t2", "m2") +
                    "acci\xF3n = 'a3'\r\nobjeto = 'o3'\r\n");
  // The x, y, z and w lines are as many as a group has. A reader that counted lines by fours would
  // take them for the second cell; by keys, the second cell is a1.
  const auto dos = LeerTablaAccionObjeto(base, 2);
  ASSERT_EQ(dos.size(), 2u);
  EXPECT_EQ(dos[1].accion, "a1");
  EXPECT_EQ(dos[1].mensaje, "m1");
  // The result has the size asked for: cells 0 to 2 come from the file, 3 to 5 are blank.
  const auto seis = LeerTablaAccionObjeto(base, 6);
  ASSERT_EQ(seis.size(), 6u);
  EXPECT_EQ(seis[2].tipo, "t2");
  EXPECT_EQ(seis[3].accion, "");  // the incomplete group is not taken
  EXPECT_EQ(seis[5].accion, "");
  // A count of zero or less gives an empty vector, without the marker row.
  EXPECT_TRUE(LeerTablaAccionObjeto(base, 0).empty());
  EXPECT_TRUE(LeerTablaAccionObjeto(base, -3).empty());
}

TEST_F(Tabla, UnaLineaRaraNoDesplazaLasCeldasSiguientes) {
  // A message holding "=" is read whole; a group that lost its type line (written by hand)
  // stays empty in its place, and the cells after it are read where they are.
  EscribirBytes("Temas/Dorvik/casa/salon.pao",
                Grupo("sumar", "dos", "Mensaje", "2 + 2 = 4") +
                    "acci\xF3n = 'abrir'\r\nobjeto = 'caja'\r\nmensaje = 'hola'\r\n" +
                    Grupo("cerrar", "puerta", "cambio", "pasillo"));
  const auto t = LeerTablaAccionObjeto(base, 3);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].mensaje, "2 + 2 = 4");
  // The caja group has an action line, so it uses up cell 1 even though it is incomplete; the
  // unknown lines of the previous test used up none.
  EXPECT_EQ(t[1].accion, "");
  EXPECT_EQ(t[2].accion, "cerrar");
  EXPECT_EQ(t[2].mensaje, "pasillo");
  EXPECT_EQ(BuscarAccionObjeto(base, "sumar", "dos").mensaje, "2 + 2 = 4");
  EXPECT_EQ(BuscarAccionObjeto(base, "cerrar", "puerta").tipo, "cambio");
  // A lookup skips the incomplete group too, although its action and object match.
  EXPECT_EQ(BuscarAccionObjeto(base, "abrir", "caja").tipo, "");
}

TEST_F(Tabla, BuscarGanaElUltimoYSinMayusculas) {
  // The pair abrir and puerta is here twice in full, so the later "cambio" must beat "primero".
  // The last group also matches but lacks its message; if it counted, the type would be "x".
  EscribirBytes("Temas/Dorvik/casa/salon.pao",
                Grupo("abrir", "puerta", "Mensaje", "primero") +
                    Grupo("cerrar", "puerta", "Mensaje", "otro") +
                    Grupo("Abrir", "PUERTA", "cambio", "pasillo") +
                    "acci\xF3n = 'ABRIR'\r\nobjeto = 'puerta'\r\ntipo = 'x'\r\n");  // incomplete
  struct Caso {
    const char *accion, *objeto, *tipo, *mensaje;
  };
  const Caso casos[] = {{"abrir", "puerta", "cambio", "pasillo"},
                        {"CERRAR", "Puerta", "Mensaje", "otro"},
                        {"romper", "puerta", "", ""},
                        {"abrir", "", "", ""}};
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.accion) + " " + c.objeto);
    const auto r = BuscarAccionObjeto(base, c.accion, c.objeto);
    EXPECT_EQ(r.tipo, c.tipo);
    EXPECT_EQ(r.mensaje, c.mensaje);
  }
  // With no table on disk the lookup gives blank fields, not an exception.
  const auto nada = BuscarAccionObjeto("Temas\\Dorvik\\casa\\no_hay", "abrir", "puerta");
  EXPECT_EQ(nada.tipo, "");
  EXPECT_EQ(nada.mensaje, "");
}

}  // namespace
}  // namespace quorvel
