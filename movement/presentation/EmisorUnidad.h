#pragma once
// A soldier's sound emitter: its death cue, its battle cry, the draw of an archer's bow and the
// launch of its shots. It has no per-tick step and records nothing; what it plays is heard only
// while the local player sees the soldier's troop.
#include <cstdint>

#include "movement/presentation/EmisorSonidosTropa.h"

class CUnidad;

class CEmisorUnidad final : public CEmisorSonidosTropa {
public:
    // The family's record between version marks; loading takes the context's soldier.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The machine kinds' own death cues, or the soldier's.
    void Morir() override;
    void GritoAtaque() override;
    int32_t DarTipo() const override { return EMISOR_UNIDAD; }
    // An archer's draw, heard once until the next launch.
    void CargarMaquina() override;
    // The cue of the projectile's kind, heard wherever it is; the next draw sounds again.
    void LanzarProyectil(const CProyectil* proyectil) override;

    // Belongs to the soldier from then on, started afresh.
    void AsignarDuenyo(CUnidad* unidad);

private:
    CUnidad* DarUnidad() const;
    // The soldier has a troop the local player sees (or there is no local player).
    bool EsVisible() const;
};

// The launch cue of a projectile kind; null for the silent ones.
const char* DarSonidoLanzamiento(int32_t tipoProyectil);
