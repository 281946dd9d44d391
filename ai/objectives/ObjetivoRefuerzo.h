#pragma once
// Takes a few troops to another objective of the same computer player and hands each over when
// it arrives: within 10 of the destination point (or inside its script zone) while the group's
// move runs, every troop once the move has ended, and all at once for a destination at any
// distance. It never fights on its own account.
#include <cstdint>
#include <vector>

#include "ai/objectives/Objetivo.h"

class CBatallon;

// The kind bits (ROL_*) one troop covers for the reinforcement power of its target: a centurion,
// an explorer (of "EXPLORADOR" or "EXPLORADOR_RESERVA"), an archer, a builder. 0 without a troop.
int32_t RolesTropaRefuerzo(const CTropa* tropa, const CCerebroIA* cerebro);

class CObjetivoRefuerzo : public CObjetivo {
public:
    CObjetivoRefuerzo() = default;
    ~CObjetivoRefuerzo() override;

    // The base's initialisation, a new troop group, the target, destination and kinds kept; an
    // objective of the brain under that id registers this one as reinforcing it. 0, or 1 with the
    // objective ended when the group cannot be made.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, int32_t idReforzado,
                           const TPuntoRefuerzo& nuevoDestino, int32_t nuevosRoles);

    // The target told, the group freed, then the base.
    void End() override;
    // The group's step, then the arrived troops handed over; finished with the last of them,
    // aborted once the target or every own troop is gone.
    void Update() override;
    // Aborted without a troop, else ready to start.
    void Preparar() override;
    // The group runs to the destination, unless any distance will do.
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_REFUERZO; }
    // The troop joins the group; a centurion neither fights nor stands its ground on the way.
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    void TropaQuitada(int32_t idTropa) override;
    int32_t PotenciaDeseada() const override { return 0; }
    bool EstaAsentado() const override { return false; }
    // The base record, kinds, the group (presence and record), target id and destination. A
    // failed load leaves no group.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // No troop is offered.
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override { lista->clear(); }
    void DarDestinoRefuerzo(TVector2D* punto) const override;

    int32_t DarIdObjetivoReforzado() const { return idObjetivoReforzado; }
    const TPuntoRefuerzo& DarDestino() const { return destino; }
    int32_t DarRoles() const { return roles; }
    CBatallon* DarGrupo() const { return grupo; }

private:
    // The objective to reinforce while the brain's table still holds it.
    CObjetivo* Reforzado() const;
    // The troops that count as arrived at this step.
    std::vector<int32_t> TropasLlegadas() const;
    void Entregar(const std::vector<int32_t>& ids, CObjetivo* reforzado);
    void LiberarGrupo();

    int32_t roles = 0;
    CBatallon* grupo = nullptr;  // owned
    int32_t idObjetivoReforzado = -1;
    TPuntoRefuerzo destino;
};
