#pragma once
// A player's team button ("BotonEquipo"): one marker per player of the team and the team's
// number as a picture at its right edge. The marker style is named by the button style's
// complementary style.
#include <cstdint>

#include "gui/BotonGUI.h"

class CEstiloGUI;

class CBotonEquipoGUI : public CBotonGUI {
public:
    static constexpr int32_t kLadoCelda = 16;
    static constexpr int32_t kSeparacionMarcas = 6;
    // The marker's cell in the marker style's grid.
    static constexpr int32_t kColumnaMarca = 3;
    static constexpr int32_t kFilaMarca = 2;

    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    void End() override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;

    void PonerEquipo(int32_t nuevo, int32_t jugadores) {
        equipo = nuevo;
        jugadoresEquipo = jugadores;
    }
    int32_t DarEquipo() const { return equipo; }
    int32_t DarJugadoresEquipo() const { return jugadoresEquipo; }
    const CEstiloGUI* DarEstiloMarcas() const { return estiloMarcas; }
    // The cell (column, row) of the team number's picture: teams past 8 show 8's.
    static void CeldaNumero(int32_t equipo, int32_t* columna, int32_t* fila);

private:
    void DibujarCelda(CRenderContext* contexto, int32_t px, int32_t py, int32_t columna,
                      int32_t fila) const;

    int32_t equipo = 0;
    int32_t jugadoresEquipo = 0;
    CEstiloGUI* estiloMarcas = nullptr;
};
