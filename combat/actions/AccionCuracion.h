#pragma once
// What the two healing actions ("CURACION_RAPIDA" and "KIT_CURACION_EXTRA") share: the test of
// what keeps a healer from a troop, the walk towards it, the step back once done, the target's
// healing count that each action raises and lowers once, and the start and stop of both.
#include <cstdint>

#include "combat/actions/Accion.h"

class CTropa;
class CUnidad;
struct TDefHabilidad;

// Ticks a healer walks before it is sent again.
constexpr int32_t kTicksNuevaOrdenCuracion = 30;

// The healer or the troop sits behind a carrier, or the troop is boarding one.
bool ImpedimentoCuracion(const CTropa* sanadora, const CTropa* tropa);
// The troop can be healed: wounded, not locked in melee, nothing in the way.
bool PuedeCurarse(const CTropa* sanadora, const CTropa* tropa);
// The healer goes to the troop's place, on the wall section the troop's movement stands on;
// its brain forgets its destinations.
void MoverSanadora(CTropa* sanadora, const CTropa* tropa);
// The same towards a soldier.
void MoverSanadoraAUnidad(CTropa* sanadora, const CUnidad* unidad);
// Nearer than 1.5 the healer steps one unit straight back from the troop, unless that point
// lies on a wall.
void RetrocederDe(CTropa* sanadora, const CTropa* tropa);
// The troop's healing count, raised (or lowered) once: *contado follows it.
void ContarCuracion(CTropa* tropa, bool* contado, bool contar);
// The ability of the name; null when it has no definition.
const TDefHabilidad* HabilidadCuracion(const char* nombre);

// The root of the healing actions: the troop healed, the tick of the last order, the initial
// wait and whether the action counts in the target's healing count. Not an ability action: it
// leaves the ability in progress alone and pays by itself.
class CAccionCuracion : public CAccion {
public:
    ~CAccionCuracion() override;
    void End() override;
    // Looks the target up, stops early when it is gone or (from step 2 on) there is nothing
    // left to do, then runs the kind's step.
    bool Actualizar() override;

    int32_t DarIdObjetivo() const { return nIdObjetivo; }

protected:
    // ultimoPasoCamino: the last step of the way there, where a stop just stops; pasoFinal: the
    // step that steps back and finishes.
    CAccionCuracion(int32_t ultimoPasoCamino, int32_t pasoFinal)
        : nUltimoPasoCamino(ultimoPasoCamino), nPasoFinal(pasoFinal) {}
    // The ability's name; whether the kind has something to do on the troop; its step.
    virtual const char* DarNombre() const = 0;
    virtual bool PuedeAtender(const CTropa* objetivo) const = 0;
    virtual bool PasoActual(CTropa* objetivo) = 0;
    // The shared start: 1 without a target or the ability's definition, with something in the
    // way, or when the target is nearer than the square root of cerca2 and has nothing to do.
    [[nodiscard]] int IniciarCuracion(CTropa* tropa, CTropa* objetivo, int32_t espera,
                                      float cerca2);
    // Step 0: the initial wait runs out.
    void Esperar();
    // Towards the target, at most once every kTicksNuevaOrdenCuracion ticks.
    void MoverSiToca(const CTropa* objetivo);

    int32_t nIdObjetivo = -1;
    int32_t nTickOrden = 0;
    int32_t nEsperaInicial = 0;
    bool bContado = false;

private:
    int32_t nUltimoPasoCamino;
    int32_t nPasoFinal;
};
