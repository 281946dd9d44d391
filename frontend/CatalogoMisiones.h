#pragma once
// The catalogue of single-player missions that the menus offer, read from a file of "*MISION"
// blocks ("Def\MisionesSingle.dat"):
//
//     *MISION
//     {
//         *VARIANTE 0                       // one per difficulty level
//         *VARIANTE 1
//         *FICHERO_MIS "Misiones\Romanos\Romanos01.MSS"
//         *PREVIDEO "Videos\Intro.avi"      // also *POSTVIDEO, *MAPA_MINI, *MAPA_GRANDE
//     }
//
// A mission's shown name, description and minimap come from the mission file the entry names
// ("*NOMBRE_MISION", "*DESCRIPCION", "*ESCENARIO *MINIMAPA"). The profile keeps the player's
// progress in the variants' flags.
#include <cstdint>

#include "base/VectorDinamico.h"

class CLectorDatos;

// Bit of a variant's flags: the player has won it. The other bits are kept as they are.
constexpr int32_t kVarianteCompletada = 0x1;

struct TVarianteMision {
    int32_t flags = 0;
    int32_t id = 0;  // the number given by "*VARIANTE"
};

// One catalogue entry. Its texts are owned; an entry without a mission file has them all null.
struct TMision {
    char16_t* nombre = nullptr;  // the localized "*NOMBRE_MISION"
    char* ficheroMision = nullptr;
    char* minimapa = nullptr;
    char* descripcion = nullptr;  // a text key
    char* videoAntes = nullptr;
    char* videoDespues = nullptr;
    char* mapaMini = nullptr;
    char* mapaGrande = nullptr;
    CVectorDinamico<TVarianteMision> variantes;
    bool propietaria = false;  // set while the texts are allocated

    // The variant of a difficulty level, clamped to the last one; null without variants.
    TVarianteMision* DarVarianteNivel(int32_t nivel);
    // The first variant with that id; null when none.
    TVarianteMision* BuscarVariante(int32_t id);
};

class CCatalogoMisiones {
public:
    // Empties the catalogue and reads the file (relative names under the data root). Returns 0
    // whatever the file held: a missing file gives an empty catalogue.
    int32_t Cargar(const char* nombreFichero);
    // Frees every entry; the settings' current mission is cleared when it is one of them.
    void Vaciar();
    bool EstaCargado() const { return cargado_; }

    // The first entry, in catalogue order, whose name equals the given one ignoring case; null
    // when none. A missing name counts as empty.
    TMision* BuscarMision(const char16_t* nombre) const;
    int32_t DarNumMisiones() const { return misiones.DarNumElementos(); }
    TMision* DarMision(int32_t indice) const { return misiones[indice]; }

    CVectorDinamico<TMision*> misiones;

private:
    void Leer(const char* nombreFichero);
    // Reads one "*MISION" block into a new entry; null (nothing kept) when the entry has no
    // variant or its mission file cannot be read.
    TMision* LeerMision(CLectorDatos& lector);
    // Frees every entry (clearing the settings' current mission when it is one of them); Vaciar
    // then frees the array.
    void LiberarEntradas();

    bool cargado_ = false;
};

CCatalogoMisiones* DarCatalogoMisiones();
