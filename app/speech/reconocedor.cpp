#include "reconocedor.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <strings.h>

#include "rutas.h"

namespace quorvel {

CReconocedor::CReconocedor() = default;

CReconocedor::~CReconocedor() { Liberar(); }

void CReconocedor::LiberarParcial() {
  // What a failed initialisation had loaded; each release is harmless on what is absent.
  if (reco.gramaticas || reco.num_gramaticas) free_leng(&reco, -1);
  if (reco.confianza) free_conf(&reco);
  free_hmm(&reco);
  if (reco.analisis) free_speech(&reco);
  if (reco.flags) free_flags(&reco);
  reco = RecoInfo{};
}

int CReconocedor::Inicializar(std::string_view fichero, int modo) {
  if (inicializado) return kRecoIniciado;
  LiberarParcial();
  ficheroFlags = RutaNativa(fichero);  // the engine opens the name as it is on disk
  modoAdaptacion = modo;
  reco = RecoInfo{};
  reco_ini_info_adapt(&reco, modoAdaptacion);
  int codigo = 0;
  if (reco_lee_fichflags(&reco, ficheroFlags.c_str()) != 0)
    codigo = kRecoErrorFlags;
  else if (reco_lee_hmm(&reco) != 0)
    codigo = kRecoErrorModelos;
  else if (reco_ini_anal(&reco) != 1)
    // A front-end that cannot be set up cannot recognise anything: not a usable recogniser.
    codigo = kRecoErrorAnalisis;
  else if (reco_lee_leng(&reco, nullptr, nullptr, 0) == 0)
    codigo = kRecoErrorLenguaje;
  else if (reco.flags->confianza_activa && reco_lee_conf(&reco, nullptr) == -1) {
    std::printf("error al leer la gramatica de confianza\n");
    codigo = kRecoErrorConfianza;
  }
  if (codigo) {
    LiberarParcial();
    return codigo;
  }
  inicializado = 1;
  return kRecoIniciado;
}

void CReconocedor::PrepararAdaptacion(std::string_view parametros, std::string_view audio) {
  ficheroParametros = std::string(parametros);
  ficheroAudio = std::string(audio);
  if (!reco.adapt) return;
  const bool sinAudio = strcasecmp(ficheroAudio.c_str(), "NULL") == 0;
  // The engine keeps the pointers: they point into this object's own strings.
  set_adapt(&reco, 1, ficheroParametros.data(), sinAudio ? nullptr : ficheroAudio.data());
}

bool CReconocedor::ActivarGramatica(int n, bool exclusiva) {
  if (!inicializado || n < 0 || n >= reco.num_gramaticas) return false;
  if (exclusiva) DesactivarGramaticas();
  reco.gramaticas[n].activa = 1;
  return true;
}

void CReconocedor::DesactivarGramaticas() {
  if (!inicializado) return;
  for (int i = 0; i < reco.num_gramaticas; ++i) reco.gramaticas[i].activa = 0;
}

ResultadoReco CReconocedor::Reconocer(int n) {
  ResultadoReco r;
  if (!inicializado || n < 0 || n >= reco.num_gramaticas) return r;
  audioUsado = 1;
  reco_ini_audio(&reco);
  const int codigo = ::reco(&reco);
  free_audio(&reco);
  if (codigo != 0) return r;
  const Resul &resul = reco.gramaticas[n].Resul;
  r.valido = true;
  r.frase = resul.frase ? resul.frase : kNoFinGramatica;
  r.probabilidad = resul.probabilidad;
  r.duracion = resul.duracion;
  return r;
}

bool CReconocedor::LeerDeFichero(const std::string &ruta) {
  if (!inicializado || ruta.size() >= SENDREL_LONG_RUTA) return false;
  reco.analisis->dispositivo = ruta.empty() ? 0 : 1;
  std::snprintf(reco.analisis->fichero_entrada, SENDREL_LONG_RUTA, "%s", ruta.c_str());
  return true;
}

bool CReconocedor::Deformar(float alfa, const std::vector<float> &otras, float ventaja) {
  if (!inicializado || otras.size() > SENDREL_MAX_DEFORMACIONES) return false;
  AnalisisInfo &a = *reco.analisis;
  const AnalisisInfo antes = a;
  a.deformacion = alfa;
  a.num_deformaciones = static_cast<int>(otras.size());
  a.ventaja_deformacion = ventaja;
  std::copy(otras.begin(), otras.end(), a.deformaciones);
  if (reco_ini_anal(&reco) == 1) return true;
  // The warps it had were set up before, so they set up again.
  a.deformacion = antes.deformacion;
  a.num_deformaciones = antes.num_deformaciones;
  a.ventaja_deformacion = antes.ventaja_deformacion;
  std::copy(antes.deformaciones, antes.deformaciones + SENDREL_MAX_DEFORMACIONES, a.deformaciones);
  reco_ini_anal(&reco);
  return false;
}

void CReconocedor::Cortar() { std::atomic_ref<int>(reco.reconociendo).store(0); }

void CReconocedor::Liberar() {
  if (!inicializado) return;
  // free_speech also releases the front-end record, so it runs even when no utterance was
  // heard (the mean saved is then the one read at start-up).
  free_speech(&reco);
  free_flags(&reco);
  free_leng(&reco, -1);
  if (reco.confianza) free_conf(&reco);
  free_hmm(&reco);
  reco = RecoInfo{};
  inicializado = 0;
  audioUsado = 0;
}

}  // namespace quorvel
