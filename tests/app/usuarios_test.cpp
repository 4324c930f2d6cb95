// Learners and their history: the names refused, what create, rename and delete leave on disk,
// a write that fails or is killed half-way, and damaged files set aside without harming others.
#include "usuarios.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ayudas_contenido.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using pruebas::EscribirBytes;
using pruebas::LeerBytes;

class Usuarios : public pruebas::EnCarpetaTemporal {
 protected:
  CUsuarios u;

  static RondaHistorial Ronda(const std::string &juego, int puntos) {
    RondaHistorial r;
    r.fecha = "2027-01-02 10:00:00";
    r.juego = juego;
    r.tema = "animales";
    r.preguntas = 3;
    r.puntos = puntos;
    r.respuestas.push_back({"es un perro", kJuicioAceptada, {}});
    r.respuestas.push_back({"es un gato", kJuicioRechazada, {}});
    return r;
  }
  static std::vector<std::string> Ficheros(const fs::path &carpeta) {
    std::vector<std::string> n;
    for (const auto &e : fs::directory_iterator(carpeta)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
};

TEST_F(Usuarios, NombresRechazadosConMensajeYNadaCreado) {
  const std::string largo(kMaxNombreUsuario + 1, 'a');
  for (const std::string &nombre :
       {std::string(""), std::string("../fuera"), std::string("a/b"), std::string("-x"),
        std::string("con espacio"), std::string("Sin usuario"), std::string("sin usuario"),
        std::string(".oculto"), largo}) {
    const std::string m = u.Crear(nombre);
    EXPECT_FALSE(m.empty()) << nombre;
    EXPECT_NE(m.find(nombre == largo ? "largo" : "no es v\xE1lido"), std::string::npos) << m;
  }
  EXPECT_TRUE(u.Lista().empty());
  EXPECT_FALSE(fs::exists("fuera"));
  EXPECT_TRUE(u.Crear("Mar\xED" "a_2").empty());  // Spanish letters are fine
  EXPECT_EQ(u.Lista(), std::vector<std::string>{"Mar\xED" "a_2"});
}

TEST_F(Usuarios, CrearRenombrarBorrarYElegido) {
  EscribirBytes("gui/cms.ini", "1.0\n2.0\n");
  ASSERT_EQ(u.Crear("ana"), "");
  ASSERT_EQ(u.Crear("luis"), "");
  EXPECT_NE(u.Crear("ANA"), "");  // letter case ignored
  EXPECT_EQ(u.Lista(), (std::vector<std::string>{"ana", "luis"}));
  // The new learner starts from this microphone's running mean.
  EXPECT_EQ(LeerBytes("usuarios/ana/gui/cms.ini"), "1.0\n2.0\n");
  EXPECT_NE(LeerBytes("usuarios/ana/perfil.ini").find("nombre=ana"), std::string::npos);

  EXPECT_EQ(u.Elegido(), "");
  ASSERT_EQ(u.Elegir("ana"), "");
  EXPECT_EQ(CUsuarios().Elegido(), "ana");  // remembered on disk
  ASSERT_EQ(AnadirRonda(u.Carpeta("ana"), Ronda("Truvali", 10)), "");

  EXPECT_NE(u.Renombrar("ana", "luis"), "");  // taken
  EXPECT_NE(u.Renombrar("ana", "../x"), "");
  ASSERT_EQ(u.Renombrar("ana", "Ana_B"), "");
  EXPECT_EQ(u.Elegido(), "Ana_B");  // the choice follows the name
  EXPECT_NE(LeerBytes("usuarios/Ana_B/perfil.ini").find("nombre=Ana_B"), std::string::npos);
  EXPECT_EQ(LeerHistorial(u.Carpeta("Ana_B")).size(), 1u);  // the history came along

  EXPECT_NE(u.Borrar("nadie"), "");
  ASSERT_EQ(u.Borrar("Ana_B"), "");
  EXPECT_EQ(u.Elegido(), "");  // back to Sin usuario
  EXPECT_EQ(u.Lista(), std::vector<std::string>{"luis"});
  EXPECT_EQ(Ficheros("usuarios"), (std::vector<std::string>{"elegido.ini", "luis"}));
}

TEST_F(Usuarios, HistorialIdaYVueltaConSonidos) {
  ASSERT_EQ(u.Crear("ana"), "");
  RondaHistorial practica;
  practica.juego = "Aprendizaje";
  practica.tema = "animales";
  practica.preguntas = 1;
  RespuestaHistorial r{"rana\tcon tab", kJuicioRechazada, {{"r", kMarcaMal, "l"}, {"a", kMarcaBien, ""}}};
  practica.respuestas.push_back(r);
  ASSERT_EQ(AnadirRonda(u.Carpeta("ana"), Ronda("Truvali", 20)), "");
  ASSERT_EQ(AnadirRonda(u.Carpeta("ana"), practica), "");
  std::string aviso;
  const auto h = LeerHistorial(u.Carpeta("ana"), &aviso);
  EXPECT_EQ(aviso, "");
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].puntos, 20);
  EXPECT_EQ(h[0].respuestas[1].juicio, kJuicioRechazada);
  EXPECT_FALSE(h[1].fecha.empty());  // filled in
  EXPECT_EQ(h[1].respuestas[0].frase, "rana con tab");
  ASSERT_EQ(h[1].respuestas[0].sonidos.size(), 2u);
  EXPECT_EQ(h[1].respuestas[0].sonidos[0].dicho, "l");
  // Sin usuario keeps no history.
  EXPECT_EQ(AnadirRonda("", practica), "");
  EXPECT_TRUE(LeerHistorial("").empty());
}

TEST_F(Usuarios, FicherosDanadosApartadosSinTocarALosDemas) {
  ASSERT_EQ(u.Crear("ana"), "");
  ASSERT_EQ(u.Crear("luis"), "");
  ASSERT_EQ(AnadirRonda(u.Carpeta("luis"), Ronda("Pemoxa", 30)), "");
  // Damage: a history cut in the middle of a round, and a profile of binary rubbish.
  EscribirBytes("usuarios/ana/historial.txt", "ronda\t2027\tTruvali\tanimales\t3\t");
  EscribirBytes("usuarios/ana/perfil.ini", std::string("\0\1\2basura", 9));
  std::vector<std::string> avisos;
  EXPECT_EQ(u.Lista(&avisos), (std::vector<std::string>{"ana", "luis"}));
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_NE(avisos[0].find("da\xF1" "ado"), std::string::npos);
  std::string aviso;
  EXPECT_TRUE(LeerHistorial(u.Carpeta("ana"), &aviso).empty());
  EXPECT_NE(aviso.find("aparte"), std::string::npos);
  int apartados = 0;
  for (const auto &n : Ficheros("usuarios/ana")) {
    if (n.rfind("historial.txt.danado-", 0) == 0) {
      ++apartados;
      EXPECT_EQ(LeerBytes("usuarios/ana/" + n), "ronda\t2027\tTruvali\tanimales\t3\t");  // kept whole
    }
    if (n.rfind("perfil.ini.danado-", 0) == 0) ++apartados;
  }
  EXPECT_EQ(apartados, 2);
  EXPECT_NE(LeerBytes("usuarios/ana/perfil.ini").find("nombre=ana"), std::string::npos);  // rewritten
  // ana plays on from an empty history; luis never noticed.
  ASSERT_EQ(AnadirRonda(u.Carpeta("ana"), Ronda("Truvali", 10)), "");
  EXPECT_EQ(LeerHistorial(u.Carpeta("ana")).size(), 1u);
  EXPECT_EQ(LeerHistorial(u.Carpeta("luis")).at(0).puntos, 30);
}

// The history as a file size limit cuts it: at fsize bytes a write fails with EFBIG (the
// signal ignored) or the process is killed by SIGXFSZ, half-way into the temporary file.
int EscribirConLimite(const std::string &carpeta, const RondaHistorial &r, rlim_t limite, bool matar) {
  const pid_t p = ::fork();
  if (p == 0) {
    if (!matar) std::signal(SIGXFSZ, SIG_IGN);
    rlimit l{limite, limite};
    ::setrlimit(RLIMIT_FSIZE, &l);
    _exit(AnadirRonda(carpeta, r).empty() ? 0 : 3);
  }
  int estado = 0;
  ::waitpid(p, &estado, 0);
  return estado;
}

TEST_F(Usuarios, EscrituraQueFallaOMuereAMitadNoPierdeNada) {
  ASSERT_EQ(u.Crear("ana"), "");
  ASSERT_EQ(u.Crear("luis"), "");
  ASSERT_EQ(AnadirRonda(u.Carpeta("ana"), Ronda("Truvali", 10)), "");
  const std::string antes = LeerBytes("usuarios/ana/historial.txt");
  RondaHistorial grande = Ronda("Truvali", 20);
  for (int i = 0; i < 200; ++i) grande.respuestas.push_back({"una frase bastante larga " + std::to_string(i), kJuicioAceptada, {}});

  // The disk is full: the write fails, the user is told, and the old history is whole.
  const int fallo = EscribirConLimite(u.Carpeta("ana"), grande, antes.size() + 100, false);
  ASSERT_TRUE(WIFEXITED(fallo));
  EXPECT_EQ(WEXITSTATUS(fallo), 3);
  EXPECT_EQ(LeerBytes("usuarios/ana/historial.txt"), antes);

  // Killed while writing: a temporary file may stay behind; nothing is lost or damaged.
  const int muerto = EscribirConLimite(u.Carpeta("ana"), grande, antes.size() + 100, true);
  ASSERT_TRUE(WIFSIGNALED(muerto));
  EXPECT_EQ(WTERMSIG(muerto), SIGXFSZ);
  EXPECT_EQ(LeerBytes("usuarios/ana/historial.txt"), antes);
  std::string aviso;
  EXPECT_EQ(LeerHistorial(u.Carpeta("ana"), &aviso).size(), 1u);
  EXPECT_EQ(aviso, "");
  EXPECT_EQ(u.Lista(), (std::vector<std::string>{"ana", "luis"}));
  // A learner being created when the program died is not a learner (nor is any hidden folder).
  fs::create_directories("usuarios/.nuevo-pepe/gui");
  EXPECT_EQ(u.Lista(), (std::vector<std::string>{"ana", "luis"}));
  // And the next write goes through.
  ASSERT_EQ(AnadirRonda(u.Carpeta("ana"), grande), "");
  EXPECT_EQ(LeerHistorial(u.Carpeta("ana")).size(), 2u);
}

TEST_F(Usuarios, MuestrasDeAdaptacion) {
  ASSERT_EQ(u.Crear("ana"), "");
  EscribirBytes("cosas/tmp/params.prm", "PRM1");
  ASSERT_EQ(GuardarMuestra(u.Carpeta("ana"), "es un perro", "cosas\\tmp\\params.prm"), "");
  EscribirBytes("cosas/tmp/params.prm", "PRM2");
  ASSERT_EQ(GuardarMuestra(u.Carpeta("ana"), "un gato", "cosas\\tmp\\params.prm"), "");
  EXPECT_EQ(LeerBytes("usuarios/ana/muestras/muestras.txt"),
            "000001.prm\tes un perro\n000002.prm\tun gato\n");
  EXPECT_EQ(LeerBytes("usuarios/ana/muestras/000002.prm"), "PRM2");
  EXPECT_NE(GuardarMuestra(u.Carpeta("ana"), "x", "cosas\\tmp\\no.prm"), "");
  EXPECT_EQ(GuardarMuestra("", "x", "cosas\\tmp\\params.prm"), "");  // Sin usuario keeps none

  // Beyond the bound the oldest answers go, list and files alike, and numbering goes on.
  for (int k = 3; k <= kMaxMuestrasGuardadas + 5; ++k)
    ASSERT_EQ(GuardarMuestra(u.Carpeta("ana"), "uno " + std::to_string(k), "cosas\\tmp\\params.prm"), "");
  const std::string lista = LeerBytes("usuarios/ana/muestras/muestras.txt");
  EXPECT_EQ(std::count(lista.begin(), lista.end(), '\n'), kMaxMuestrasGuardadas);
  EXPECT_EQ(lista.rfind("000006.prm\tuno 6\n", 0), 0u) << lista.substr(0, 40);
  EXPECT_NE(lista.find("000405.prm\tuno 405\n"), std::string::npos);
  EXPECT_FALSE(fs::exists("usuarios/ana/muestras/000005.prm"));
  EXPECT_TRUE(fs::exists("usuarios/ana/muestras/000006.prm"));
  std::size_t ficheros = 0;
  for (const auto &e : fs::directory_iterator("usuarios/ana/muestras")) ficheros += e.path().extension() == ".prm";
  EXPECT_EQ(ficheros, static_cast<std::size_t>(kMaxMuestrasGuardadas));
  // A list whose oldest lines are gone still numbers on from its newest line.
  ASSERT_EQ(GuardarMuestra(u.Carpeta("ana"), "otra", "cosas\\tmp\\params.prm"), "");
  EXPECT_NE(LeerBytes("usuarios/ana/muestras/muestras.txt").find("000406.prm\totra\n"), std::string::npos);
}

TEST(ResumenProgreso, PuntosPorJuegoPalabrasYSonidos) {
  std::vector<RondaHistorial> h(4);
  h[0] = {"d1", "Truvali", "animales", 3, 20, {{"es un perro", kJuicioRechazada, {}}, {"un gato", kJuicioAceptada, {}}}};
  h[1] = {"d2", "Aprendizaje", "animales", 1, 0, {{"rana", kJuicioRechazada, {{"r", kMarcaMal, "l"}, {"a", kMarcaBien, ""}}}}};
  h[2] = {"d3", "Truvali", "animales", 3, 30, {{"un Perro", kJuicioRechazada, {}}}};
  h[3] = {"d4", "Aprendizaje", "animales", 1, 0, {{"perro", kJuicioRechazada, {{"rr", kMarcaMal, "r"}, {"r", kMarcaMal, ""}}}}};
  const ResumenProgreso r = Resumir(h, 2);
  EXPECT_EQ(r.rondas, 4);
  ASSERT_EQ(r.juegos.size(), 2u);
  EXPECT_EQ(r.juegos[0].first, "Truvali");
  ASSERT_EQ(r.juegos[0].second.size(), 2u);
  EXPECT_EQ(r.juegos[0].second[1].orden, 2);
  EXPECT_EQ(r.juegos[0].second[1].puntos, 30);
  EXPECT_EQ(r.palabrasRechazadas, (std::vector<std::pair<std::string, int>>{{"perro", 3}, {"un", 2}}));
  EXPECT_EQ(r.sonidosMal, (std::vector<std::pair<std::string, int>>{{"r", 2}, {"rr", 1}}));
}

TEST_F(Usuarios, UsuarioActualMueveRECO) {
  ASSERT_EQ(u.Crear("ana"), "");
  ::setenv("RECO", raiz.c_str(), 1);
  PonerUsuarioActual("ana", u.Carpeta("ana"));
  EXPECT_EQ(UsuarioActual(), "ana");
  EXPECT_EQ(fs::path(std::getenv("RECO")), fs::absolute("usuarios/ana"));
  PonerUsuarioActual("", "");
  EXPECT_EQ(UsuarioActual(), "");
  EXPECT_EQ(CarpetaUsuarioActual(), "");
  EXPECT_EQ(fs::path(std::getenv("RECO")), raiz);
}

}  // namespace
}  // namespace quorvel
