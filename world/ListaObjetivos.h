#pragma once
// The mission's objectives: what the script declares the player must do, and how each stands.
// Scripts add, remove and mark them (keyed by the number of the handle that names each), the
// in-game interface lists them, the results screen shows them after the game, and saved games
// carry them. The game mode owns the list; it is game state, so it lives beside the world.
//
// The list is a serializer in its own right: opening or closing it empties it.
#include <cstdint>

#include "base/Archivo.h"
#include "base/VectorDinamico.h"

class CContextoSerializacion;

// Room of an objective's texts: at most 255 characters and the terminator.
constexpr int kTamTextoObjetivo = 256;

enum : int32_t {
    OBJETIVO_PENDIENTE = 0,
    OBJETIVO_FRACASADO = 1,
    OBJETIVO_CUMPLIDO = 2,
};

// Result codes of the results screen: completed and failed swap against the states above.
enum : int32_t {
    RESULTADO_OBJETIVO_PENDIENTE = 0,
    RESULTADO_OBJETIVO_CUMPLIDO = 1,
    RESULTADO_OBJETIVO_FRACASADO = 2,
};

struct TObjetivoMision {
    int32_t id = 0;
    char16_t texto[kTamTextoObjetivo] = {};  // the key's localized text
    char clave[kTamTextoObjetivo] = {};      // the localized text key the script gave
    int32_t estado = OBJETIVO_PENDIENTE;
};

// One objective as the results screen shows it.
struct TObjetivoResultado {
    char16_t texto[kTamTextoObjetivo] = {};
    int32_t resultado = RESULTADO_OBJETIVO_PENDIENTE;
};

// One objective as the interface lists it.
struct TEntradaObjetivo {
    char16_t texto[kTamTextoObjetivo] = {};
    uint8_t estado = OBJETIVO_PENDIENTE;
};

class CListaObjetivos : public CArchivoFichero {
public:
    // Empty, growing by 32 records.
    CListaObjetivos() = default;

    // Empties the list (no block, capacity 0, step 32); the serializer's own state stays.
    // Returns 0.
    int Abrir() override;
    void Cerrar() override;

    // Appends a pending objective with the key and its localized text. False (nothing changed)
    // when an objective with the id exists or no room can be had.
    bool Agregar(int32_t id, const char* clave);
    // The index of the first objective with the id, or -1.
    int Buscar(int32_t id) const;
    // Removes the objective; the ones after it move down, and the array gives back a step once
    // it is a step emptier than it holds. False when absent.
    bool Eliminar(int32_t id);
    // Sets the state of the objective with the id. False (nothing changed) for an unknown id or
    // the id 0, which no script objective changes.
    bool PonerEstado(int32_t id, int32_t estado);
    int32_t ContarCumplidos() const;
    // Whether fewer objectives are completed than the list holds.
    bool HayPendientes() const { return ContarCumplidos() < DarNumObjetivos(); }

    // Replaces the results by one per objective, in order, with its text and result code.
    // False (results left empty) when no room can be had.
    bool CopiarResultados(CVectorDinamico<TObjetivoResultado>* resultados) const;
    // Replaces the entries by one per objective, in order, with its text and state. False
    // (entries left empty) when no room can be had.
    bool DarEntradas(CVectorDinamico<TEntradaObjetivo>* entradas) const;
    // Looks every text up again from its key, after the localized texts were reloaded.
    void ActualizarTextos();

    // Block step; the count; per objective: block step, id, block step, text, block step, block
    // step, key, block step, state, block step; block step. Loading replaces the list and stops at
    // the first objective that fails. 1 without an archive or context, or for a count the bytes
    // left cannot hold (before anything is allocated); else 0 or the first error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    int DarNumObjetivos() const { return objetivos.DarNumElementos(); }
    int DarCapacidad() const { return objetivos.DarCapacidad(); }
    const TObjetivoMision& DarObjetivo(int indice) const { return objetivos[indice]; }
    // No objectives left.
    void Vaciar();

private:
    [[nodiscard]] int SerializarObjetivo(CArchivo* archivo, TObjetivoMision* objetivo);
    [[nodiscard]] int GuardarObjetivos(CArchivo* archivo);
    [[nodiscard]] int CargarObjetivos(CArchivo* archivo);

    CVectorDinamico<TObjetivoMision> objetivos;
};
