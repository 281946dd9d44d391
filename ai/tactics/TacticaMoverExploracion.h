#pragma once
// Moves one troop group cell by cell over its exploring objective's grid: the grid ranks the
// cells to visit, the group walks to the best one every troop can reach, and while it walks the
// grid follows it and may steer it around cells another explorer already claims.
#include <cstdint>
#include <optional>
#include <vector>

#include "ai/tactics/RejillaExploracion.h"
#include "ai/tactics/TacticaBatallon.h"

class CTacticaMoverExploracion : public CTacticaBatallon {
public:
    CTacticaMoverExploracion() = default;

    // When active: the parameters dropped, then the group tactic's end.
    void End() override;
    // False without a grid; else running, the first leg planned. True.
    bool Start() override;
    // The group step, then the next leg once the group waits or arrived, or the grid told where
    // the moving group is and its detour taken.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_MOVER_EXPLORACION; }
    // The group tactic's record, then the countdown, the path and the parameters; a load leaves
    // no grid for the owner to set again. 1 without archive or context; else the first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Never: the owner ends the tactic.
    bool HaTerminadoAccion() const override { return false; }

    // The group tactic's initialisation; no grid, an empty path. Parameters set before stay.
    // 0, or the group's error.
    int Init(CCerebroIA* nuevoCerebro);
    // The owner's grid (not owned) and the id it follows this group under.
    void PonerRejilla(CRejillaExploracion* nuevaRejilla, int32_t id);
    // The rectangle (map cells) the planned legs keep out of.
    void PonerParametros(const TRectanguloRejilla& excluir);
    void QuitarParametros() { parametros.reset(); }

    const CRejillaExploracion* DarRejilla() const { return rejilla; }
    int32_t DarIdRejilla() const { return idRejilla; }
    int32_t DarCuentaEspera() const { return cuentaEspera; }
    int32_t DarSiguienteCasilla() const { return siguiente; }
    // Cells as cx | cz << 8, best first.
    const std::vector<uint16_t>& DarCamino() const { return camino; }
    const std::optional<TRectanguloRejilla>& DarParametros() const { return parametros; }

private:
    // Ranks a new path, or walks toward its next cell every troop reaches, or drops a path
    // tried to its end; the group's action is started and reported to the grid.
    void PlanificarTramo();
    // Toward the path's next cell, or a wait of 2 ticks when a troop cannot reach it.
    void TomarSiguienteCasilla();
    bool AlcanzanTodas(const TVector2D& punto) const;
    // No path left: the next leg ranks the cells afresh.
    void VaciarCamino();
    void Esperar(int32_t ticks);
    // The grid told how much of its route the moving group has left; the detour it may answer is
    // taken.
    void SeguirMovimiento();
    // The group's position, next destination and route handed to the grid.
    void RegistrarTramo();
    [[nodiscard]] int SerializarCamino(CArchivo* archivo);
    [[nodiscard]] int SerializarParametros(CArchivo* archivo);

    // The owner's; null until it sets it again after a load.
    CRejillaExploracion* rejilla = nullptr;
    int32_t idRejilla = -1;
    int32_t cuentaEspera = 0;
    std::optional<TRectanguloRejilla> parametros;
    std::vector<uint16_t> camino;
    int32_t siguiente = 0;
};
