/*
 * Implements the mixer interface on the first sound card, translating between the card's own
 * volume steps and 0..65535. Abrir loads the card's elements into one handle, which the lookups
 * search by name and which Cerrar releases together with those elements. ElementosSelector also
 * records whether the card has a source selector, and ElementoVolumen relies on that, so list the
 * items after Abrir and before reading or writing a volume. Element pointers are looked up afresh
 * for each call and not stored.
 */
#include "mezclador_alsa.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstring>

namespace quorvel {

namespace {

// The index of the first sound card, -1 when there is none.
int PrimeraTarjeta() {
  int tarjeta = -1;
  // Passing -1 asks for the first card; the call leaves -1 there when no card exists.
  if (snd_card_next(&tarjeta) != 0) return -1;
  return tarjeta;
}

// Maps a raw value of [min, max] onto 0..65535 and back, rounding to the nearest.
unsigned ACorto(long v, long min, long max) {
  if (max <= min) return 0;
  v = std::clamp(v, min, max);
  // Adding half the divisor rounds to the nearest. With a range of 0..31, 16 becomes (1048560 +
  // 15) / 31 = 33825, and DeCorto takes 33825 back to 16.
  return static_cast<unsigned>(((v - min) * 65535L + (max - min) / 2) / (max - min));
}
long DeCorto(unsigned v, long min, long max) {
  if (max <= min) return min;
  // On a range of 0..31, the slider's top value 65500 gives 2063267 / 65535 = 31, so the maximum
  // is still reached.
  return min + (static_cast<long>(std::min(v, 65535u)) * (max - min) + 32767L) / 65535L;
}

bool ContieneMic(const char *nombre) {
  return std::strstr(nombre, "mic") != nullptr || std::strstr(nombre, "Mic") != nullptr;
}

}  // namespace

int CMezcladorAlsa::NumDispositivos() {
  int cuenta = 0;
  for (int tarjeta = -1; snd_card_next(&tarjeta) == 0 && tarjeta >= 0;) ++cuenta;
  return cuenta;
}

bool CMezcladorAlsa::Abrir() {
  // Releases a handle left from an earlier Abrir, which would otherwise leak, and resets
  // conSelector.
  Cerrar();
  const int tarjeta = PrimeraTarjeta();
  if (tarjeta < 0) return false;
  const std::string nombre = "hw:" + std::to_string(tarjeta);
  snd_mixer_t *m = nullptr;
  if (snd_mixer_open(&m, 0) < 0) return false;
  if (snd_mixer_attach(m, nombre.c_str()) < 0 || snd_mixer_selem_register(m, nullptr, nullptr) < 0 ||
      snd_mixer_load(m) < 0) {
    snd_mixer_close(m);
    return false;
  }
  // Stored only once attach, register and load have all succeeded, so after a failure mezclador
  // stays null and the lookups find nothing.
  mezclador = m;
  return true;
}

void CMezcladorAlsa::Cerrar() {
  if (mezclador) snd_mixer_close(mezclador);
  mezclador = nullptr;
  conSelector = false;
}

bool CMezcladorAlsa::ElementosSelector(std::vector<std::string> &items) {
  items.clear();
  conSelector = false;
  if (!mezclador) return false;
  for (snd_mixer_elem_t *e = snd_mixer_first_elem(mezclador); e; e = snd_mixer_elem_next(e)) {
    // Only the first active capture enumeration is used; later ones are never looked at.
    if (!snd_mixer_selem_is_active(e) || !snd_mixer_selem_is_enum_capture(e)) continue;
    const int n = snd_mixer_selem_get_enum_items(e);
    for (int i = 0; i < n; ++i) {
      // Zero-filled and passed one byte short, so the name is terminated even when it is cut.
      char nombre[128] = {};
      if (snd_mixer_selem_get_enum_item_name(e, static_cast<unsigned>(i), sizeof nombre - 1,
                                             nombre) == 0)
        items.emplace_back(nombre);
    }
    conSelector = true;
    return true;
  }
  // No selector: the capture elements are the lines.
  for (snd_mixer_elem_t *e = snd_mixer_first_elem(mezclador); e; e = snd_mixer_elem_next(e))
    if (snd_mixer_selem_is_active(e) &&
        (snd_mixer_selem_has_capture_volume(e) || snd_mixer_selem_has_capture_switch(e)))
      items.emplace_back(snd_mixer_selem_get_name(e));
  return !items.empty();
}

snd_mixer_elem_t *CMezcladorAlsa::Elemento(const std::string &nombre) const {
  if (!mezclador) return nullptr;
  snd_mixer_selem_id_t *id = nullptr;
  // The id lives on this function's stack and must not outlive it; the element returned belongs to
  // the mixer handle. Index 0 picks the first of several elements sharing a name.
  snd_mixer_selem_id_alloca(&id);
  snd_mixer_selem_id_set_index(id, 0);
  snd_mixer_selem_id_set_name(id, nombre.c_str());
  return snd_mixer_find_selem(mezclador, id);
}

snd_mixer_elem_t *CMezcladorAlsa::ElementoVolumen(const std::string &item) const {
  snd_mixer_elem_t *e = Elemento(item);
  if (e && snd_mixer_selem_has_capture_volume(e)) return e;
  // Without a selector, the items are elements themselves, so one lacking a volume gets no
  // substitute and the caller moves on to the next item.
  if (conSelector) {
    e = Elemento("Capture");
    if (e && snd_mixer_selem_has_capture_volume(e)) return e;
  }
  return nullptr;
}

bool CMezcladorAlsa::LeerVolumen(const std::string &item, unsigned &volumen) {
  snd_mixer_elem_t *e = ElementoVolumen(item);
  long min = 0, max = 0, v = 0;
  if (!e || snd_mixer_selem_get_capture_volume_range(e, &min, &max) < 0 ||
      snd_mixer_selem_get_capture_volume(e, SND_MIXER_SCHN_MONO, &v) < 0)
    return false;
  volumen = ACorto(v, min, max);
  return true;
}

bool CMezcladorAlsa::EscribirVolumen(const std::string &item, unsigned volumen) {
  snd_mixer_elem_t *e = ElementoVolumen(item);
  long min = 0, max = 0;
  if (!e || snd_mixer_selem_get_capture_volume_range(e, &min, &max) < 0) return false;
  return snd_mixer_selem_set_capture_volume_all(e, DeCorto(volumen, min, max)) == 0;
}

void CMezcladorAlsa::PrepararLinea(const std::string &item) {
  snd_mixer_elem_t *e = Elemento(item);
  // A capture switch at 1 means recording is on, the reverse of a mute control.
  if (e && snd_mixer_selem_has_capture_switch(e)) snd_mixer_selem_set_capture_switch_all(e, 1);
}

snd_mixer_elem_t *CMezcladorAlsa::ElementoAmplificacion() const {
  if (!mezclador) return nullptr;
  for (snd_mixer_elem_t *e = snd_mixer_first_elem(mezclador); e; e = snd_mixer_elem_next(e)) {
    const char *nombre = snd_mixer_selem_get_name(e);
    if (nombre && std::strstr(nombre, "Boost") && ContieneMic(nombre)) return e;
  }
  return nullptr;
}

bool CMezcladorAlsa::LeerAmplificacion(int &valor) {
  snd_mixer_elem_t *e = ElementoAmplificacion();
  if (!e) return false;
  int s = 0;
  long v = 0, min = 0, max = 0;
  // A switch takes precedence over a volume, and capture over playback. If the switch exists but
  // cannot be read, the answer is false and the volumes are not tried.
  if (snd_mixer_selem_has_capture_switch(e) || snd_mixer_selem_has_playback_switch(e)) {
    const int r = snd_mixer_selem_has_capture_switch(e)
                      ? snd_mixer_selem_get_capture_switch(e, SND_MIXER_SCHN_MONO, &s)
                      : snd_mixer_selem_get_playback_switch(e, SND_MIXER_SCHN_MONO, &s);
    if (r != 0) return false;
    valor = s ? 1 : 0;
    return true;
  }
  if (snd_mixer_selem_has_capture_volume(e) &&
      snd_mixer_selem_get_capture_volume_range(e, &min, &max) == 0 &&
      snd_mixer_selem_get_capture_volume(e, SND_MIXER_SCHN_MONO, &v) == 0) {
    // Anything above the minimum counts as on: in a range of 0..3, a level of 1 gives 1.
    valor = v > min ? 1 : 0;
    return true;
  }
  if (snd_mixer_selem_has_playback_volume(e) &&
      snd_mixer_selem_get_playback_volume_range(e, &min, &max) == 0 &&
      snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_MONO, &v) == 0) {
    valor = v > min ? 1 : 0;
    return true;
  }
  return false;
}

bool CMezcladorAlsa::EscribirAmplificacion(int valor) {
  snd_mixer_elem_t *e = ElementoAmplificacion();
  if (!e) return false;
  long min = 0, max = 0;
  // Same order of preference as LeerAmplificacion, so a click changes the control that was read.
  // For a volume of 0..3, on writes 3 and off writes 0; an intermediate level is not restored.
  if (snd_mixer_selem_has_capture_switch(e))
    return snd_mixer_selem_set_capture_switch_all(e, valor ? 1 : 0) == 0;
  if (snd_mixer_selem_has_playback_switch(e))
    return snd_mixer_selem_set_playback_switch_all(e, valor ? 1 : 0) == 0;
  if (snd_mixer_selem_has_capture_volume(e) &&
      snd_mixer_selem_get_capture_volume_range(e, &min, &max) == 0)
    return snd_mixer_selem_set_capture_volume_all(e, valor ? max : min) == 0;
  if (snd_mixer_selem_has_playback_volume(e) &&
      snd_mixer_selem_get_playback_volume_range(e, &min, &max) == 0)
    return snd_mixer_selem_set_playback_volume_all(e, valor ? max : min) == 0;
  return false;
}

}  // namespace quorvel
