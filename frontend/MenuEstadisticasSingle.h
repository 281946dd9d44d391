#pragma once
// "MenuEstadisticasSingle": the result of a campaign mission: its objectives coloured by their
// state, won or lost, the mission's large map and name, a decoration drawn at random for a win
// and the local player's numbers. Leaving it plays the mission's end video and, after a win,
// makes the next mission of the campaign the one the campaign menu offers.
#include "frontend/MenuEstadisticas.h"

class CMenuEstadisticasSingle : public CMenuEstadisticas {
public:
    static constexpr const char* kPatronDecoracion = "IMAGENES\\Single\\MisionDecor_*.dds";

    void Activar() override;
    void Desactivar() override;
    bool NotificarEvento(const TEventoGUI& evento) override { return PasarAlControlador(evento); }

private:
    void MostrarObjetivos() const;
    void MostrarMision() const;
    void MostrarDecoracion() const;
    void MostrarJugadorLocal() const;
    static void SiguienteMision();
};
