// The user of the editors' tests: answers each question from a script and records what was
// asked. An exhausted script answers Cancel / No.
#ifndef QUORVEL_PRUEBAS_EDITOR_GUION_H
#define QUORVEL_PRUEBAS_EDITOR_GUION_H

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor_comun.h"

namespace quorvel::pruebas {

class CGuion : public CInteraccionEditor {
 public:
  struct Entrada {
    std::string texto;
    std::string valor;
  };
  struct Pedida {
    std::string tipo, texto, valor;  // as the dialog was started
  };
  struct AperturaEditor {
    std::string juego, tema, id;
    bool esNueva;
  };

  // Scripted answers: nullopt is Cancel.
  std::deque<std::optional<Entrada>> entradas;
  std::deque<bool> confirmaciones;
  std::deque<std::optional<std::string>> imagenes;
  std::deque<std::optional<DatosCelda>> celdas;
  // Runs in place of the scene editor, when set.
  std::function<void(const AperturaEditor &)> editorEscena;
  // Runs inside the file dialog (it may move the working directory, as real ones can).
  std::function<void()> durantePicker;

  // What was asked.
  std::vector<Pedida> pedidas;
  std::vector<std::string> preguntas;
  std::vector<DatosCelda> celdasMostradas;
  std::vector<std::pair<std::string, std::string>> celdasDe;  // carpetaTema, idEscena
  std::vector<AperturaEditor> editoresAbiertos;
  int imagenesPedidas = 0;

  bool PedirEntrada(const std::string &tipo, std::string &texto, std::string &valor) override {
    pedidas.push_back({tipo, texto, valor});
    if (entradas.empty()) return false;
    auto e = entradas.front();
    entradas.pop_front();
    if (!e) return false;
    texto = e->texto;
    valor = e->valor;
    return true;
  }
  bool Confirmar(const std::string &pregunta) override {
    preguntas.push_back(pregunta);
    if (confirmaciones.empty()) return false;
    bool r = confirmaciones.front();
    confirmaciones.pop_front();
    return r;
  }
  bool ElegirImagen(std::string &ruta) override {
    ++imagenesPedidas;
    if (durantePicker) durantePicker();
    if (imagenes.empty()) return false;
    auto r = imagenes.front();
    imagenes.pop_front();
    if (!r) return false;
    ruta = *r;
    return true;
  }
  bool EditarCelda(const std::string &carpetaTema, const std::string &idEscena,
                   DatosCelda &celda) override {
    celdasMostradas.push_back(celda);
    celdasDe.emplace_back(carpetaTema, idEscena);
    if (celdas.empty()) return false;
    auto r = celdas.front();
    celdas.pop_front();
    if (!r) return false;
    celda = *r;
    return true;
  }
  void AbrirEditorEscena(const std::string &juego, const std::string &tema,
                         const std::string &idEscena, bool esNueva) override {
    editoresAbiertos.push_back({juego, tema, idEscena, esNueva});
    if (editorEscena) editorEscena(editoresAbiertos.back());
  }
};

}  // namespace quorvel::pruebas

#endif
