#pragma once
// The frame's texture batches: a fixed pool of batch records handed out during collection, and
// per pass a table by texture id whose slots chain every batch of one texture, so the draw
// passes change textures once per slot. Slots are numbered in the order their textures first
// appear in the frame; a slot's chain runs from the last batch queued back to the first.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Matriz4.h"

class CObjetoGrafico;
struct TObjetoEstatico;

// Batch records in the pool; groups past them in a frame are not drawn.
constexpr int32_t kNumLotes = 4000;

// The passes that keep batch chains: moving objects, and the three kinds of static groups.
enum EPasadaLote : int32_t {
    kLotesDinamicos = 0,
    kLotesOpacos,
    kLotesSuperpuestos,
    kLotesMezclados,
    kNumPasadasLote,
};

struct TLote {
    int32_t grupo = 0;  // the mesh group, or the sub-mesh of kinds 3 and 4
    CObjetoGrafico* objeto = nullptr;
    TMatriz4 matriz;
    float claveProfundidad = 0.0f;
    TObjetoEstatico* estatico = nullptr;
    int32_t ordinal = 0;
    int32_t oculto = 0;  // static batches: none of the record's cells is seen
    TLote* siguiente = nullptr;  // the batch of the same texture queued before it
};

class CLotesTextura {
public:
    CLotesTextura();

    // A new frame: the pool and every pass's slots empty.
    void Vaciar();
    // A record of the pool, or null when all are in use.
    TLote* NuevoLote();
    // A batch queued under the texture's slot of the pass in the frame of that stamp; null (not
    // drawn) when the pool is used up or the id is below -1.
    TLote* Encolar(int32_t pasada, int32_t textura, uint32_t marco);

    int32_t DarNumHuecos(int32_t pasada) const { return numHuecos[pasada]; }
    TLote* DarHueco(int32_t pasada, int32_t ordinal) const {
        return huecos[pasada][size_t(ordinal)];
    }
    int32_t DarUsados() const { return usados; }

private:
    struct TEntrada {
        uint32_t marco = 0xFFFFFFFFu;
        TLote* ultimo = nullptr;
    };

    std::vector<TLote> pool;
    int32_t usados = 0;
    // Per pass: the table by texture id + 1 (grown to the largest id seen) and the slots.
    std::vector<TEntrada> tablas[kNumPasadasLote];
    std::vector<TLote*> huecos[kNumPasadasLote];
    int32_t numHuecos[kNumPasadasLote] = {};
};
