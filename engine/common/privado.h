// Private state behind a public record. The engine allocates the record, or an array of them,
// with a hidden head in front of it in the same block, and finds the head again from the
// record's address: the client sees the public layout and nothing else. The option record
// keeps here the adaptation record its context owns, the grammar table its number of slots.
// Only a block made by crear (or redimensionar) has a head.
//
// The front-end is the one part held otherwise: AnalisisInfo carries a public opaque pointer
// for it (`parametrizacion`), so it needs no head.
#ifndef SENDREL_PRIVADO_H
#define SENDREL_PRIVADO_H

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace sendrel {

template <class Cabeza, class Publico>
class ConCabeza {
  static_assert(std::is_trivially_copyable_v<Cabeza> && std::is_trivially_copyable_v<Publico>,
                "the block is moved by realloc");

 public:
  // `n` zero-filled records after a zero-filled head; null when memory runs out.
  static Publico *crear(std::size_t n) {
    void *bloque = std::calloc(1, kCabeza + n * sizeof(Publico));
    return bloque ? registros(bloque) : nullptr;
  }

  // The head of a block made here; null for null.
  static Cabeza *cabeza(Publico *p) {
    return p ? reinterpret_cast<Cabeza *>(reinterpret_cast<char *>(p) - kCabeza) : nullptr;
  }
  static const Cabeza *cabeza(const Publico *p) { return cabeza(const_cast<Publico *>(p)); }

  // The block of `p` (null: none yet, a new zero-filled head) grown or shrunk from `antes` to
  // `n` records; records added are zero-filled. Null when memory runs out: `p` is as it was.
  static Publico *redimensionar(Publico *p, std::size_t antes, std::size_t n) {
    void *bloque = std::realloc(cabeza(p), kCabeza + n * sizeof(Publico));
    if (!bloque) return nullptr;
    if (!p) std::memset(bloque, 0, kCabeza);
    Publico *r = registros(bloque);
    if (n > antes) std::memset(static_cast<void *>(r + antes), 0, (n - antes) * sizeof(Publico));
    return r;
  }

  // Releases the block of `p`, head and records. Null is accepted.
  static void liberar(Publico *p) { std::free(cabeza(p)); }

 private:
  // The head rounded up so the records after it keep the strictest alignment.
  static constexpr std::size_t kCabeza =
      (sizeof(Cabeza) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
      alignof(std::max_align_t);
  static Publico *registros(void *bloque) {
    return reinterpret_cast<Publico *>(static_cast<char *>(bloque) + kCabeza);
  }
};

}  // namespace sendrel

#endif
