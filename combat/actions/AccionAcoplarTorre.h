#pragma once
// An assault tower drives against a wall section and docks there: it goes to its docking point,
// turns to the docking heading, edges forward in its approach formation and lowers its bridge
// onto the wall, so that the troops it carries can get onto the wall.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/actions/Accion.h"

class CMuralla;
class COcupacionTorreAsalto;

// Steps.
enum : int32_t {
    PASO_ACOPLAR_IR = 0,
    PASO_ACOPLAR_LLEGADA = 1,
    PASO_ACOPLAR_GIRO = 2,
    PASO_ACOPLAR_AVANCE = 3,
    PASO_ACOPLAR_PUENTE = 4,
    PASO_ACOPLAR_ACOPLADA = 5,
};

class CAccionAcoplarTorre : public CAccion {
public:
    // The tower troop docks at the section of that id for the point on it. 0; Init's failure,
    // or 1 (ended again) without a carrier, when the carrier cannot dock there, when the point
    // is on no ordinary wall section or the docking point lies where no assault may go.
    [[nodiscard]] int Iniciar(CTropa* tropa, const TVector2D& punto, int32_t idMuralla);
    bool HaTerminado() const override { return nPaso == PASO_ACOPLAR_ACOPLADA; }
    bool EsInterrumpible() const override { return nPaso != PASO_ACOPLAR_ACOPLADA; }
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    const TVector2D& DarPuntoAtraque() const { return puntoAtraque; }
    const TVector2D& DarPuntoObjetivo() const { return puntoObjetivo; }
    int32_t DarIdMuralla() const { return idMuralla; }

private:
    CMuralla* DarMuralla() const;
    // True once finished.
    bool Pasos(COcupacionTorreAsalto* carro);
    void Avanzar();
    // The tower is docked: its troops may go out, the fortress lists it and its listener hears.
    void Acoplada(COcupacionTorreAsalto* carro);

    TVector2D puntoAtraque;
    TVector2D puntoObjetivo;
    int32_t idMuralla = -1;
};
