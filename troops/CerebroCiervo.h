#pragma once
// The deer's brain: a deer grazes for a while, then either follows a moving deer of its kind
// close by (never one that follows it, and never a leader that already has a follower) or walks
// to a random point near it; while it walks it steps aside from critters in its way.
#include <cstdint>

#include "base/Vector2D.h"
#include "troops/CerebroCritter.h"

class CCerebroCiervo : public CCerebroCritter {
public:
    ~CCerebroCiervo() override { CCerebroCiervo::End(); }

    // The critter brain's start, then waiting with no leader. 0, or the base's error.
    int Init(CCritter* nuevoCritter) override;
    int32_t DarTipo() const override { return kTipoCerebroCiervo; }
    // The wait, grazing, following or wandering, then stepping aside.
    void Actualizar() override;
    // The critter brain's block, then the wait, the points, the leader and the three marks.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // Whether the deer walks after a leader this tick: it follows one and is still far from it,
    // or it picks one and decides (30%) to follow it.
    bool DecidirSeguir();
    // The nearest moving deer of its definition within 7, starting from the current leader.
    void ElegirLider();
    // Steps aside from a critter ahead within 0.8, or stops when its destination is that close.
    void Esquivar();

    int32_t DarIdLider() const { return idLider; }
    bool EstaSiguiendo() const { return siguiendo != 0; }
    bool EstaEsperando() const { return esperando != 0; }
    bool EstaEsquivando() const { return esquivando != 0; }
    int32_t DarDuracionEspera() const { return duracionEspera; }
    const TVector2D& DarDestino() const { return destino; }
    void PonerDestino(const TVector2D& punto) { destino = punto; }
    const TVector2D& DarPuntoEsquiva() const { return puntoEsquiva; }
    const TVector2D& DarDesplazamiento() const { return desplazamiento; }

private:
    // The destination drawn round the deer; false when no draw lands on the map.
    bool ElegirDestinoLibre();
    // No other deer of kind "CIERVO" follows the leader already.
    bool LiderLibre() const;
    // The offset behind the leader, drawn; false when no draw lands on the map.
    bool ElegirDesplazamiento(const TVector2D& lider);
    // Another critter within the distance.
    bool HayCritterCerca(float distancia) const;
    bool Parado() const;

    int32_t inicioEspera = 0;
    int32_t duracionEspera = 0;
    TVector2D puntoEsquiva;
    TVector2D destino;
    TVector2D desplazamiento;
    int32_t idLider = -1;
    uint8_t esperando = 1;
    uint8_t siguiendo = 0;
    uint8_t esquivando = 0;
};
