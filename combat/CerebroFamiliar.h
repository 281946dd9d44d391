#pragma once
// The brain of a familiar troop (the wolf or hawk a soldier releases): in place of the troop
// brain's step it keeps the familiar at its master's heel, lets it hunt while it is sent to a
// point, and kills it once its master is gone. Its states follow the familiar's situation (at
// heel, sent out, returning, orphaned), not fields of its own.
#include <cstdint>

#include "base/Vector2D.h"
#include "troops/CerebroTropa.h"

class CUnidad;

class CCerebroFamiliar : public CCerebroTropa {
public:
    ~CCerebroFamiliar() override { CCerebroFamiliar::End(); }

    // Master lookup, orphan death, following or hunting, then the pause countdown. The tick
    // count does not grow.
    void Actualizar() override;
    int32_t DarTipo() const override { return kTipoCerebroFamiliar; }
    // The troop brain's block, then the prey id and the towards-master mark in a block of their
    // own. 0, 1 without an archive or a context, or the first error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The troop brain's Init; on success no prey and heading for the master. Its result.
    int Init(CTropa* nuevaTropa) override;
    void End() override { CCerebroTropa::End(); }
    int32_t DarTipoCerebro() const override { return kTipoCerebroFamiliar; }

    // A point near the master troop's goal that the familiar troop can walk to: rings of
    // candidates round the goal, the first off walls, on the map and reachable wins; else the
    // last tried when on the map, else the familiar's own position.
    TVector2D BuscarPuntoCercano(const CTropa* amo, bool correr) const;

    int32_t DarIdPresa() const { return nIdPresa; }
    bool DarHaciaAmo() const { return bHaciaAmo; }

private:
    // The master soldier of the familiar soldier when it lives; null otherwise.
    CUnidad* BuscarAmo(const CUnidad* familiar) const;
    // Whether the familiar follows its master troop this tick.
    bool DebeSeguir(const CTropa* amo) const;
    void SeguirAmo(CTropa* amo);
    // The enemies close by turn the familiar back or stop it.
    void Cazar();
    // The familiar walks at its formation's speed, or a little slower than its master.
    void IgualarVelocidad(const CTropa* amo, bool velocidadFormacion);
    // The point lies on the map.
    bool DentroDelMapa(const TVector2D& punto) const;
    // A move of the familiar to the point when it lies on the map; whether it was taken.
    bool MoverSiDentro(const TVector2D& punto, uint32_t opciones);

    int32_t nIdPresa = -1;
    bool bHaciaAmo = false;
};
