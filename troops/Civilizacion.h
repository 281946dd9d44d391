#pragma once
// The civilization as the world and the logic map see it until the troops' own work lands: one
// side of a game with its troops, its index (the bit of the visibility masks), its player index,
// its names, whether it is neutral or the local player's, its start point and the visibility map
// the world hands it.
#include <cstdint>

#include "base/Lista.h"
#include "base/VectorDinamico.h"

class CMapaVisibilidad;
class CTropa;

constexpr int kLongitudNombreCivilizacion = 256;
constexpr int kLongitudNombreAnchoCivilizacion = 128;

class CCivilizacion {
public:
    CCivilizacion() = default;
    // Destroys its troops.
    ~CCivilizacion();
    CCivilizacion(const CCivilizacion&) = delete;
    CCivilizacion& operator=(const CCivilizacion&) = delete;

    // One logic step: every troop's step, in order of arrival.
    void Actualizar();
    // The troop joins; the civilization owns it from then on. False, the caller keeping it, when
    // out of memory.
    [[nodiscard]] bool AnyadirTropa(CTropa* tropa);
    CLista<CTropa*>& DarTropas() { return tropas; }

    int32_t DarJugador() const { return jugador; }
    void PonerJugador(int32_t indice) { jugador = indice; }
    int32_t DarIndice() const { return indice; }
    void PonerIndice(int32_t nuevo) { indice = nuevo; }
    // The name, and the same text widened as the display name.
    void PonerNombre(const char* nuevo);
    const char* DarNombre() const { return nombre; }
    const char16_t* DarNombreAncho() const { return nombreAncho; }
    bool EsNeutral() const { return neutral != 0; }
    void PonerNeutral(bool valor) { neutral = valor ? 1 : 0; }
    bool EsLocal() const { return local != 0; }
    void PonerLocal(bool valor) { local = valor ? 1 : 0; }
    // Its troops and lit zones reveal into its map again (mostrar) or withdraw; the field of view
    // is not worked out here yet, so nothing is revealed.
    void RehacerVision(bool /*mostrar*/, bool /*quitarTropas*/, bool /*soloZonas*/) {}
    CMapaVisibilidad* DarMapaVisibilidad() const { return mapaVisibilidad; }
    void PonerMapaVisibilidad(CMapaVisibilidad* mapa) { mapaVisibilidad = mapa; }
    // The start point of the game setup, in cells.
    int32_t DarPosicionInicialX() const { return posicionInicial[0]; }
    int32_t DarPosicionInicialZ() const { return posicionInicial[1]; }
    void PonerPosicionInicial(int32_t x, int32_t z) {
        posicionInicial[0] = x;
        posicionInicial[1] = z;
    }

private:
    CLista<CTropa*> tropas;
    char nombre[kLongitudNombreCivilizacion] = {};
    char16_t nombreAncho[kLongitudNombreAnchoCivilizacion] = {};
    int32_t indice = -1;
    int32_t jugador = -1;
    uint8_t local = 0;
    uint8_t neutral = 0;
    CMapaVisibilidad* mapaVisibilidad = nullptr;
    int32_t posicionInicial[2] = {0, 0};
};

// Every troop of the civilizations, in civilization and troop order, each under its list's walk.
template <class F>
void ParaCadaTropa(CVectorDinamico<CCivilizacion*>& civilizaciones, F hacer) {
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        for (CIteradorLista<CTropa*> it(&civilizaciones[i]->DarTropas()); !it.Terminado();
             it.Siguiente()) {
            hacer(it.DarElemento());
        }
    }
}
