#pragma once
// Troops join into as few whole troops as possible (mode 15) or even out their soldiers
// (mode 16). The troop given the order leads: its start gives each troop that has to take part
// a follower action of this class; followers walk to the leader, and once all are gathered the
// leader moves the soldiers between the troops and finishes. A follower finishes on its first
// quiet tick after its leader stopped leading.
#include <cstdint>

#include "base/VectorDinamico.h"
#include "combat/actions/Accion.h"

// The two orders this action carries out.
constexpr int32_t kModoUnirTropas = 15;
constexpr int32_t kModoDistribuirTropas = 16;

class CAccionUnirTropas : public CAccion {
public:
    ~CAccionUnirTropas() override { CAccionUnirTropas::End(); }

    // Starts on the troop in the mode; with a list (the leader's start) each listed troop that
    // must take part gets a follower action, its order in progress cancelled. 0, or the base
    // start's failure.
    [[nodiscard]] int Iniciar(CTropa* tropa, const int32_t* ids, int32_t numIds, int32_t modo,
                              const CTropa* guia);
    // Frees both lists, then the base End.
    void End() override;
    bool Actualizar() override;
    // The base fields, the mode, the follower ids (count first) and the leader's id. A load
    // refuses (1) a count that the bytes left cannot hold.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarModo() const { return nModo; }
    int32_t DarIdTropaGuia() const { return nIdTropaGuia; }
    const CVectorDinamico<int32_t>& DarIdsTropas() const { return aIdsTropas; }

private:
    // The follower action given to a listed troop, its id noted.
    void Reclutar(CTropa* otra);
    void ReconstruirTropas();
    // Leader: true once the transfer ran.
    bool PasoGuia();
    // Follower: true once the leader is gone or no longer leads.
    bool PasoSeguidor();
    // The leader's check: the troops that left are dropped; whether a transfer is still needed.
    bool HayQueHacer();
    void QuitarTropa(int indice);
    bool Reunida(const CTropa* otra, const CTropa* guia) const;
    int32_t Media() const;
    void Transferir();
    void TransferirUnir();
    void TransferirDistribuir();
    int SerializarIds(CArchivo* archivo);

    int32_t nModo = kModoUnirTropas;
    CVectorDinamico<int32_t> aIdsTropas;
    CVectorDinamico<CTropa*> aTropas;
    int32_t nIdTropaGuia = -1;
};
