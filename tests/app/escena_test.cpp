// The scene record: loading a scene file and removing entries.
#include <gtest/gtest.h>

#include "ayudas_contenido.h"
#include "escena.h"

namespace quorvel {
namespace {

using pruebas::EnCarpetaTemporal;
using pruebas::EscribirBytes;

// Adds nothing to its base beyond the suite name; the cases here create scenes by relative path
// and read the messages gathered in avisos. The removal cases further down touch no file and so
// use plain TEST.
class CargarEscena : public EnCarpetaTemporal {};

TEST_F(CargarEscena, CamposClavesSinMayusculasYValoresEmparejados) {
  EscribirBytes("Temas/Pemoxa/frutas/manzana.scn",
                "id = 'manzana'\r\n"
                "imagen_rel = 'manzana.jpg'\r\n"
                "MODO_PLANT : = 'ambos'\r\n"
                "planteamiento = 'Describe lo que ves'\r\n"
                "ACCI\xD3N = 'color'\r\n"
                "$ un comentario no corta la pareja\r\n"
                "valor = 'rojo'\r\n"
                "acci\xF3n = 'sabor'\r\n"          // followed by another acción: no value
                "acci\xF3n = 'forma'\r\n"
                "valor = 'redonda'\r\n"
                "valor = 'suelto'\r\n"             // a valor not right after an acción
                "desconocida = 'x'\r\n"
                "objeto = 'mesa'\r\n"
                "acci\xF3n = 'textura'\r\n");      // last counted line: empty value
  CEscena e;
  // The file was created with forward slashes and is opened with backslashes, so loading has to
  // accept that separator, while Archivo() must still return the path exactly as passed.
  e.Cargar("Temas\\Pemoxa\\frutas\\manzana.scn", "Images\\");
  EXPECT_EQ(e.Id(), "manzana");
  EXPECT_EQ(e.ImagenRel(), "manzana.jpg");
  EXPECT_EQ(e.Imagen(), "Images\\\\manzana.jpg");  // folder, backslash, name
  EXPECT_EQ(e.ModoPlant(), "ambos");
  EXPECT_EQ(e.Planteamiento(), "Describe lo que ves");
  EXPECT_EQ(e.Archivo(), "Temas\\Pemoxa\\frutas\\manzana.scn");
  EXPECT_EQ(e.Acciones(), (std::vector<std::string>{"color", "sabor", "forma", "textura"}));
  // One slot per action, so index i here belongs to index i of Acciones(). The value redonda
  // already fills the slot of forma, so suelto is dropped instead of overwriting it.
  EXPECT_EQ(e.Valores(), (std::vector<std::string>{"rojo", "", "redonda", ""}));
  EXPECT_EQ(e.Objetos(), (std::vector<std::string>{"mesa"}));
  EXPECT_EQ(e.NumAcciones(), 4);
  EXPECT_EQ(e.NumObjetos(), 1);
  // The unknown key, the stray value and the comment line are skipped without a message.
  EXPECT_TRUE(avisos.mensajes.empty());
}

TEST_F(CargarEscena, LineasQueNoCuentanYCampoRepetido) {
  EscribirBytes("s.scn",
                "planteamiento = 'Cu\xE1nto es 2+2=4'\r\n"  // an "=" inside the quotes is text
                "id = 'uno'\r\n"
                "id = 'dos'\r\n"                            // a later line wins
                "modo_plant = 'texto $ audio'\r\n"          // cut at "$": one quote, empty
                "imagen = 'C:\\fotos\\gato.png'\r\n");
  CEscena e;
  e.Cargar("s.scn", "Images\\");
  EXPECT_EQ(e.Planteamiento(), "Cu\xE1nto es 2+2=4");
  EXPECT_EQ(e.Id(), "dos");
  EXPECT_EQ(e.ModoPlant(), "");
  // A full path under imagen is taken as it stands: the Images folder is not put before it, and
  // ImagenRel() stays empty.
  EXPECT_EQ(e.Imagen(), "C:\\fotos\\gato.png");
  EXPECT_EQ(e.ImagenRel(), "");
}

TEST_F(CargarEscena, ComoMuchoVeinteEntradasDeCadaLista) {
  std::string texto;
  for (int i = 0; i < 25; ++i)
    texto += "acci\xF3n = 'a" + std::to_string(i) + "'\r\nobjeto = 'o" + std::to_string(i) +
             "'\r\n";
  EscribirBytes("muchas.scn", texto);
  CEscena e;
  e.Cargar("muchas.scn", "Images\\");
  EXPECT_EQ(e.NumAcciones(), kMaxEntradasEscena);
  EXPECT_EQ(e.NumObjetos(), kMaxEntradasEscena);
  // Entries are kept in file order until the list is full: a0 to a19 stay, a20 to a24 are dropped.
  EXPECT_EQ(e.Accion(19), "a19");
  EXPECT_EQ(e.Objeto(19), "o19");
  EXPECT_FALSE(e.AgregarAccion("otra"));
}

TEST_F(CargarEscena, ArchivoQueFaltaDejaLaEscenaVacia) {
  CEscena e;
  // Filled beforehand to show that a failed load also clears what the object held; the path asked
  // for is recorded all the same.
  e.AgregarAccion("vieja");
  e.PonerId("vieja");
  e.Cargar("Temas\\Truvali\\x\\falta.scn", "Images\\");
  EXPECT_EQ(e.Archivo(), "Temas\\Truvali\\x\\falta.scn");
  EXPECT_EQ(e.NumAcciones(), 0);
  EXPECT_EQ(e.Id(), "");
  EXPECT_EQ(avisos.mensajes.size(), 1u);
}

TEST(EliminarEntradas, LaUltimaOcupaElHueco) {
  CEscena e;
  e.AgregarAccion("A", "va");
  e.AgregarAccion("B", "vb");
  e.AgregarAccion("C", "vc");
  e.EliminarAccion(0);
  // Removing index 0 of A, B, C moves C into the hole, so order is not preserved and indexes held
  // by a caller may name another entry. The values must move with their actions.
  EXPECT_EQ(e.Acciones(), (std::vector<std::string>{"C", "B"}));
  EXPECT_EQ(e.Valores(), (std::vector<std::string>{"vc", "vb"}));
  e.EliminarAccion(1);  // the last one simply goes
  EXPECT_EQ(e.Acciones(), (std::vector<std::string>{"C"}));
  // One entry is left, so 0 is the sole valid index; 1 is just past the end.
  for (int fuera : {-1, 1, 50}) e.EliminarAccion(fuera);
  EXPECT_EQ(e.NumAcciones(), 1);

  for (const char *o : {"x", "y", "z", "w"}) e.AgregarObjeto(o);
  e.EliminarObjeto(1);
  EXPECT_EQ(e.Objetos(), (std::vector<std::string>{"x", "w", "z"}));
  e.EliminarObjeto(7);
  EXPECT_EQ(e.NumObjetos(), 3);
}

TEST(EliminarEntradas, SettersFueraDeRangoNoTocanNada) {
  CEscena e;
  EXPECT_FALSE(e.PonerAccion(0, "x"));
  EXPECT_FALSE(e.PonerValor(-1, "x"));
  EXPECT_FALSE(e.PonerObjeto(0, "x"));
  EXPECT_EQ(e.Accion(3), "");
  e.AgregarAccion("a");
  // An action added without a value already has a slot, so its value can be set later.
  EXPECT_TRUE(e.PonerValor(0, "v"));
  EXPECT_EQ(e.Valor(0), "v");
}

}  // namespace
}  // namespace quorvel
