#pragma once
// A set of troops by id in a world, with the placement operations over it: the live troops
// sorted into arrays by what they bring (melee, ranged, machines, powerless), and their centre
// and spread. Ids of troops that died stay in the list and are skipped at each use.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "base/VectorDinamico.h"

class CMundo;
class CTropa;

// One troop of a power array: 32 bytes, as the arrays are sized.
struct TTropaPotencia {
    int32_t idTropa = -1;
    // The type's power for each soldier the troop has.
    int32_t potencia = 0;
    int32_t radioVision = 0;
    float anchoFormacion = 0.0f;
    float fondoFormacion = 0.0f;
    // The type's soldier size.
    float anchoTipo = 0.0f;
    float altoTipo = 0.0f;
    // More than two soldiers abreast: the troop holds a front.
    int32_t formacionAncha = 0;
};
static_assert(sizeof(TTropaPotencia) == 32);

using CArrayTropasPotencia = CVectorDinamico<TTropaPotencia>;

// The arrays ListarTropasPorPotencia fills.
enum : int {
    TROPAS_CUERPO_A_CUERPO = 0,
    TROPAS_DISTANCIA = 1,
    TROPAS_MAQUINA = 2,
    TROPAS_SIN_POTENCIA = 3,
};
constexpr int kNumArraysPotencia = 4;

class CConjuntoTropas {
public:
    CConjuntoTropas() = default;
    CConjuntoTropas(const CConjuntoTropas&) = delete;
    CConjuntoTropas& operator=(const CConjuntoTropas&) = delete;

    void Init(CMundo* mundoDado) { mundo = mundoDado; }
    CLista<int32_t>& DarTropas() { return tropas; }
    const CLista<int32_t>& DarTropas() const { return tropas; }

    // Rebuilds the four arrays (room for every id of the list, growing by 32) with a record of
    // each live troop that no structure carries, in list order: powerless types to the last,
    // troops with a machine to the third, ranged types to the second, the rest to the first.
    // With ordenar the first three go strongest first (equals keep list order). 0; 1 when out
    // of memory, the arrays then partly filled.
    [[nodiscard]] int ListarTropasPorPotencia(CArrayTropasPotencia arrays[kNumArraysPotencia],
                                              bool ordenar) const;
    // The mean position of the live troops ((0, 0) without one) and the largest distance from it
    // to one of them (0 without one).
    void CentroYRadioTropas(TVector2D* centro, float* radio) const;

private:
    CMundo* mundo = nullptr;
    CLista<int32_t> tropas;
};

// Orders troops by walking speed, the faster first: -1 when q is slower than p, 1 when faster;
// at equal speed the power of q minus that of p, so the stronger comes first.
int32_t CompararTropasPorVelocidad(const CTropa* p, const CTropa* q);
