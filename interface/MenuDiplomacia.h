#pragma once
// "MenuDiplomacia": the other players, each with a row that asks for or breaks an alliance and
// shows how it stands; who the chat lines go to (a player of the list, the allies, the enemies or
// everybody); and the chat lines of the game so far. F9 closes it.
#include <cstdint>

#include "frontend/MenuVentana.h"

class CCivilizacion;
class CFilaDiplomacia;
class CInterfazJuego;

class CMenuDiplomacia : public CMenuVentana {
public:
    static constexpr const char* kTipo = "MenuDiplomacia";
    // The ARGB colour of each player colour index.
    static constexpr uint32_t kColores[8] = {0xFFFF0000, 0xFF00FF00, 0xFFFF8400, 0xFF0000FF,
                                             0xFF9C00FF, 0xFFF0FF00, 0x00000080, 0xFFFFFFFF};
    // Room of the private recipient's name: at most 255 characters and the terminator.
    static constexpr int kLongNombre = 256;

    // The player list and a row beside each of its lines.
    void HijosCreados() override;
    // The recipient as the interface holds it, and the chat lines.
    void Activar() override;
    // Every row follows its alliance.
    void Tick(uint32_t tiempo) override;
    bool TeclaPulsada(uint32_t tecla, uint32_t datos) override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    // How the local player stands with the player of that index of the game's player list.
    static int32_t EstadoAlianza(const CCivilizacion* local, const CCivilizacion* otra);
    // The civilization that stands for the player of that index; null when there is none.
    static CCivilizacion* CivilizacionDeJugador(int32_t indice);

private:
    void RellenarJugadores();
    void CrearFila(int32_t indice, int32_t linea);
    void MarcarDestinatarios(int32_t tipo) const;
    void MostrarHistorico() const;
    void PonerDestinatario(int32_t tipo, const char16_t* nombre) const;
    void ElegirJugador(const TEventoGUI& evento);
    void ElegirGrupo(int32_t tipo);
    void PulsarFila(const CFilaDiplomacia& fila) const;
};
