#pragma once
// "MenuPartidas": the sessions of the chosen connection, enumerated every 100 ms; the player
// creates one or joins the selected one under the name typed in "EdNombreMaquina". Only a session
// created or joined passes its event on to the controller, which then opens the lobby; a failure
// shows an error popup and the menu stays.
#include <cstdint>

#include "frontend/MenuVentana.h"

class CMenuPartidas : public CMenuVentana {
public:
    static constexpr uint32_t kPeriodoEnumeracion = 100;
    static constexpr int32_t kMaxJugadoresSesion = 8;
    // The error popup's kind.
    static constexpr int32_t kTipoError = 6;

    void HijosCreados() override;
    void Activar() override;
    void Tick(uint32_t tiempo) override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    // The session list rebuilt from the network layer's sessions.
    void RefrescarSesiones();
    int32_t DarSeleccion() const { return seleccion; }

private:
    // The trimmed text of an edit box, at most the settings' text length.
    std::u16string TextoLimpio(const char* control) const;
    // Whether the session at that line accepts players.
    static bool Abierta(int32_t indice);
    int32_t IndiceSesion(int32_t linea) const;
    void Crear(const TEventoGUI& evento);
    void Unir(const TEventoGUI& evento);
    void Error(const char* clave);

    uint32_t ultimoIntento = 0;
    int32_t seleccion = -1;
};
