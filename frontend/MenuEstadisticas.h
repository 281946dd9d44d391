#pragma once
// "MenuEstadisticas": the results of any game but a campaign mission. One row "Resultado<n>" per
// player statistics record (at most 8), its banner in the player's colour, won or lost; whether
// the game was won; and, when the game left a recording, "SaveSequence" opens the sequence save
// menu above it. Showing the screen consumes the results: a second showing has no rows.
#include <cstddef>
#include <cstdint>

#include "frontend/MenuVentana.h"
#include "gui/VentanaGUI.h"

class CConfiguracion;
struct TEstadisticaJugador;

class CMenuEstadisticas : public CMenuVentana {
public:
    static constexpr int32_t kMaxFilas = 8;
    static constexpr const char* kPrefijoFila = "Resultado";
    static constexpr const char* kPrefijoEstilo = "EstiloPendon";
    static constexpr const char* kPendonGanador = "GUI\\Menus\\Graficos\\PlayerWin";
    static constexpr const char* kPendonPerdedor = "GUI\\Menus\\Graficos\\PlayerLose";

    // A row of the table ("FilaEstadisticas" in the layout): a window whose style can change.
    class CFila : public CVentanaGUI {
    public:
        // Draws with the style of that name from now on.
        void CambiarEstilo(const char* nombre);
    };

    void Activar() override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    // The banner picture of a player colour, won or lost.
    static void DarImagenPendon(int32_t color, bool ganador, char* salida, size_t tamano);
    // The results of the settings are freed once shown.
    static void LiberarResultados(CConfiguracion& config);

protected:
    // "VICTORY" or "FAILURE".
    void MostrarVictoria(bool victoria) const;
    // A record's numbers into the named children of a window.
    static void MostrarEstadistica(const CVentanaGUI& ventana, const TEstadisticaJugador& datos);

private:
    void MostrarFila(int32_t fila, const TEstadisticaJugador* datos) const;
    void AbrirGrabarSecuencia() const;
};
