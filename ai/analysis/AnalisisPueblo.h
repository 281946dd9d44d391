#pragma once
// The analysis of one village: a state machine stepped until its state is kEstadoFinAnalisisPueblo,
// whose outputs fill the village's AI record. Until the village analysis is written it ends on
// its first step with every output empty, so a village without a record in its map's AI data
// file gets an empty one.
#include <cstdint>
#include <vector>

#include "ai/analysis/DatosIAMapa.h"

class CMapaLogico;
class CMundo;
class CPueblo;

constexpr int32_t kEstadoFinAnalisisPueblo = 10;

class CAnalisisPueblo {
public:
    // Starts at state 0 with empty outputs. Returns 0.
    int Init(CMundo*, CMapaLogico*) {
        End();
        inicializado = true;
        return 0;
    }
    // Empties the outputs; not initialised afterwards.
    void End() { *this = CAnalisisPueblo(); }
    // One step on the village.
    void Avanzar(CPueblo*) { estado = kEstadoFinAnalisisPueblo; }

    int32_t DarEstado() const { return estado; }
    bool EstaInicializado() const { return inicializado; }

    // The outputs, in the shape of the village's AI record: its four triple lists, its point
    // lists 1 to 6 (index 0 unused: the record derives its first one from the first triples),
    // its two values and its regions per movement class.
    std::vector<TTernaCasillas> ternas[kNumListasTernasPueblo];
    std::vector<TPuntoCasilla> puntos[kNumListasPuntosPueblo];
    int32_t valor1 = 0;
    int32_t valor2 = 0;
    std::vector<TRegionesClase> regiones;

private:
    int32_t estado = 0;
    bool inicializado = false;
};
