#pragma once
// A troop that brings ladders takes a wall section: it goes to a stand point in front of the
// section, faces it, its bearers raise the ladder, and as soon as one ladder stands, the ladder
// becomes a wall ladder structure on the section while the soldiers pass to a new troop of
// their own that can climb it.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/actions/Accion.h"

class CMuralla;

// Steps.
enum : int32_t {
    PASO_ASALTO_IR = 0,
    PASO_ASALTO_LLEGADA = 1,
    PASO_ASALTO_COLOCAR = 2,
    PASO_ASALTO_LEVANTAR = 3,
    PASO_ASALTO_ESCALA = 4,
};

// The stand point lies this far back from the section's front point.
constexpr float kRetrocesoAsalto = 3.2f;
// The ladder structure stands this far ahead of the ladder soldier.
constexpr float kAvanceEscalaMuralla = 1.85f;

class CAccionAsaltarMuralla : public CAccion {
public:
    ~CAccionAsaltarMuralla() override;

    // The troop assaults the section of that id at the point. 0; Init's failure, or 1 (ended
    // again) for the id -1, a point on no ordinary wall section, or a stand point where no
    // assault may go.
    [[nodiscard]] int Iniciar(CTropa* tropa, const TVector2D& punto, int32_t idMuralla);
    // The soldiers drop their ladder marks.
    void End() override;
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    // For the AI: the ladder is being raised; the troop is at the wall.
    bool EstaColocandoEscala() const { return nPaso == PASO_ASALTO_ESCALA; }
    bool EstaEnMuralla() const { return nPaso >= PASO_ASALTO_COLOCAR && nPaso <= PASO_ASALTO_ESCALA; }

    const TVector2D& DarPuntoEspera() const { return puntoEspera; }
    const TVector2D& DarPuntoObjetivo() const { return puntoObjetivo; }
    int32_t DarIdMuralla() const { return idMuralla; }
    float DarOrientacion() const { return orientacion; }

private:
    CMuralla* DarMuralla() const;
    bool Pasos();
    void Llegar();
    void ColocarEscalas();
    bool EscalaLevantada() const;
    // Step 4: the ladder becomes a structure and the soldiers a troop of their own.
    void ConvertirEnEscala();
    // The soldiers other than the ladder pass to a new troop; null when none is drawn.
    CTropa* SepararSoldados();
    void LevantarEscala(const CUnidad* escala);
    // The troop's listeners hear of the new troop, when there is one, and of the ladder.
    void Avisar(const CTropa* nueva) const;

    TVector2D puntoEspera;
    int32_t idMuralla = -1;
    TVector2D puntoObjetivo;
    float orientacion = 0.0f;
};
