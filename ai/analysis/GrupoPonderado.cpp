/*
 * Keeps a private copy of a weighted troop list with figures computed once, so later reads cost
 * nothing until the next Init rebuilds copy, grouping and figures together.
 */
#include "ai/analysis/GrupoPonderado.h"

#include "ai/analysis/OrdenarListaIA.h"

// pares must not be this group's own list, because that list is emptied before the copy is made.
int32_t CGrupoPonderado::Init(const CLista<TTropaPeso>* pares, int32_t nuevoId, CMundo* mundo) {
    if (const int32_t error = reparto.Construir(pares, mundo)) {
        return error;
    }
    tropas.Vaciar();
    for (auto* nodo = pares ? pares->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (!tropas.Anyadir(nodo->elemento)) {
            return 1;
        }
    }
    sumaPesos = MediaValores(&tropas, false);
    mediaPesos = MediaValores(&tropas, true);
    hayPositivos = HayValorPositivo(&tropas);
    potencia = PotenciaListaTropas(&tropas);
    CentroListaTropas(&tropas, &centro);
    id = nuevoId;
    cambiado = true;
    return 0;
}

// Reading clears the mark, so after a rebuild just the first caller gets true.
bool CGrupoPonderado::HaCambiado() {
    const bool antes = cambiado;
    cambiado = false;
    return antes;
}

bool CGrupoPonderado::ContieneTipo(const char* tipo) const {
    return HayEntePorTipo(&tropas, tipo);
}

TTropaPeso CGrupoPonderado::BuscarPorTipo(const char* tipo) const {
    return BuscarEntePorTipo(tipo, &tropas);
}

float CGrupoPonderado::DistanciaCuadrada(const TVector2D& punto) const {
    const float dx = centro.x - punto.x;
    const float dz = centro.z - punto.z;
    return dx * dx + dz * dz;
}

// The cached figures stay valid, but BuscarPorTipo may then return a different pair, since it
// takes the first match.
void CGrupoPonderado::Ordenar() {
    OrdenarListaIA(&tropas, [](const TTropaPeso& par) { return par.peso; });
    reparto.Ordenar();
}
