#pragma once
// An order that a troop or a soldier carries out over several ticks: a small state machine that
// its owner's order controller starts, steps once per tick until it says it has finished, and
// deletes. Every kind derives from CAccion and keeps its operations in this order; the factory
// number of a kind (DarTipo) is what a saved controller writes in front of its action.
//
// A kind that undoes something on its troop or soldier in End calls its own End from its
// destructor too, since the base destructor only reaches the base End.
#include <cstdint>

#include "base/Vector2D.h"

class CArchivo;
class CContextoSerializacion;
class CEnte;
class CTropa;
class CUnidad;

// Bits of nFlags.
enum : int32_t {
    FLAG_ACCION_INTERRUMPIBLE = 0x1,     // a new order or the end of an attack may drop it
    FLAG_ACCION_CEDE_AL_ATAQUE = 0x2,    // dropped when the troop starts an attack
};

// A heading counts as reached when it differs by no more than this (radians).
constexpr float kToleranciaGiro = 0.00999999978f;

// Whether the heading differs from the target by more than kToleranciaGiro, the difference
// taken the short way round.
bool DifiereOrientacion(float orientacion, float objetivo);

// A tick count one further, wrapping past the largest value as the saved counts of a long game
// (or a damaged save) may need.
inline int32_t SiguienteTick(int32_t ticks) {
    return static_cast<int32_t>(static_cast<uint32_t>(ticks) + 1u);
}

class CAccion {
public:
    CAccion() = default;
    virtual ~CAccion();
    CAccion(const CAccion&) = delete;
    CAccion& operator=(const CAccion&) = delete;

    // Ends what ran before and starts afresh on nobody: step, ticks and type 0, both flags 3.
    // 0.
    virtual int Init();
    // Undoes the start once: only while initialised.
    virtual void End();
    // Whether the goal state is reached, without changing anything.
    virtual bool HaTerminado() const { return false; }
    // One tick; true once the action has finished. The base counts the tick.
    virtual bool Actualizar();
    virtual bool EsInterrumpible() const { return (nFlags & FLAG_ACCION_INTERRUMPIBLE) != 0; }
    // The shared fields; a kind appends its own. 0, or 1 without an archive or a context, when
    // the archive fails or a saved troop or soldier no longer resolves.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // The factory number of the kind.
    virtual int32_t DarTipo() const { return 0; }

    // Init on the soldier or on the troop; Init's result, the action ended again on a failure.
    [[nodiscard]] int IniciarEnUnidad(CUnidad* unidad);
    [[nodiscard]] int IniciarEnTropa(CTropa* tropa);
    // The same for an action on a target; 1, the action ended, without one.
    [[nodiscard]] int IniciarEnTropa(CTropa* tropa, const CEnte* objetivo);

    bool EstaInicializada() const { return bInicializada; }
    CUnidad* DarUnidad() const { return pUnidad; }
    CTropa* DarTropa() const { return pTropa; }
    bool DarOrdenAutomaticaAlAcabar() const { return bOrdenAutomaticaAlAcabar; }
    bool EstaActualizando() const { return bActualizando; }
    int32_t DarPaso() const { return nPaso; }
    int32_t DarTicks() const { return nTicks; }
    int32_t DarTipoGuardado() const { return nTipo; }
    bool EsHabilidad() const { return bHabilidad; }
    int32_t DarFlags() const { return nFlags; }
    void PonerFlags(int32_t nuevos) { nFlags = nuevos; }

protected:
    // Runs the kind's own steps between the raise and the clear of bActualizando, then the base
    // tick; the kind's answer.
    template <class FPasos>
    bool Paso(FPasos pasos) {
        bActualizando = true;
        const bool terminada = pasos();
        CAccion::Actualizar();
        bActualizando = false;
        return terminada;
    }
    // The same for a soldier's action, which has finished when it has no soldier (as a damaged
    // save can leave it).
    template <class FPasos>
    bool PasoUnidad(FPasos pasos) {
        return Paso([this, &pasos] { return !pUnidad || pasos(); });
    }
    // A kind's own save: the block step, the shared fields, its fields, the block step.
    template <class FCampos>
    int SerializarConCampos(CArchivo* archivo, CContextoSerializacion* contexto, FCampos campos);

    bool bInicializada = false;
    CUnidad* pUnidad = nullptr;
    CTropa* pTropa = nullptr;
    bool bOrdenAutomaticaAlAcabar = false;
    bool bActualizando = false;
    int32_t nPaso = 0;
    int32_t nTicks = 0;
    int32_t nTipo = 0;
    bool bHabilidad = false;
    int32_t nFlags = 0;
};

// The helpers a kind's save calls on its fields: each does nothing once the error word holds an
// error, and leaves 1 in it when the archive fails.
void SerializarCampoBool(CArchivo* archivo, int* resultado, bool* valor);
void SerializarCampo32(CArchivo* archivo, int* resultado, void* valor);
void SerializarCampoPunto(CArchivo* archivo, int* resultado, TVector2D* punto);
// The archive's block step, unless the error word already holds an error; the word after it.
int SaltarBloqueSiOk(CArchivo* archivo, int resultado);

template <class FCampos>
int CAccion::SerializarConCampos(CArchivo* archivo, CContextoSerializacion* contexto,
                                 FCampos campos) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueSiOk(archivo, 0);
    if (resultado == 0) {
        resultado = CAccion::Serializar(archivo, contexto);
    }
    if (resultado == 0) {
        campos(archivo, &resultado);
    }
    return SaltarBloqueSiOk(archivo, resultado);
}
