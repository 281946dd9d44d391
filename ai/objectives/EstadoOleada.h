#pragma once
// What a patrol wave decides with: its current action and the values that action carries, the
// last decisions that changed it, the enemy troops it remembers, and the situation one
// evaluation gathers around it.
#include <cstdint>
#include <vector>

#include "base/Lista.h"
#include "base/Vector2D.h"

class CArchivo;

// What a patrol does; each action is carried out by its own tactic.
enum TAccionPatrulla : int32_t {
    PATRULLA_OCULTARSE = 0,
    PATRULLA_PARARSE = 1,
    PATRULLA_ATACAR = 2,
    PATRULLA_PEDIR_AYUDA = 3,
    PATRULLA_CONTINUAR = 4,
    PATRULLA_ESCABULLIRSE = 5,
    PATRULLA_NINGUNA = 6,
};

// Bit of `forzada` set while the patrol makes a determined attack.
constexpr int32_t kAtaqueDecidido = 1;

// The decision itself: seven 32-bit words, as the history keeps copies of it.
struct TDecisionPatrulla {
    int32_t accion = PATRULLA_CONTINUAR;
    // OCULTARSE and ATACAR: the point's x and z (float bits). PEDIR_AYUDA: the power asked for,
    // and the point's x (float bits), its z in cuentaEvaluacion.
    uint32_t valorA = 0;
    uint32_t valorB = 0;
    // Steps to the next evaluation.
    int32_t cuentaEvaluacion = 0;
    int32_t tickCambio = 0;
    int32_t idOleada = 0;
    int32_t forzada = 0;

    // The action's point: (valorA, valorB) as floats.
    TVector2D Punto() const;
    void PonerPunto(const TVector2D& punto);
    // PEDIR_AYUDA's point: (valorB, cuentaEvaluacion) as floats.
    TVector2D PuntoAyuda() const;
    void PonerAyuda(int32_t potencia, const TVector2D& punto);
    // The seven words, little-endian.
    [[nodiscard]] int Serializar(CArchivo* archivo);
};

// An enemy troop the patrol saw and when, in objective steps.
struct TRecuerdoEnemigo {
    int32_t idTropa = -1;
    int32_t tick = 0;
};

// The decision record of one patrol.
struct TEstadoOleada {
    static constexpr size_t kMaxHistoria = 7;

    TDecisionPatrulla decision;
    // The proposals that changed the action, oldest first.
    std::vector<TDecisionPatrulla> historia;
    std::vector<TRecuerdoEnemigo> memoria;
    // Step of the last determined attack decided while exploring.
    int32_t tickAtaqueForzado = 0;

    // 0; 1 without archive, for a count beyond the bytes left; else the archive's error.
    [[nodiscard]] int Serializar(CArchivo* archivo);
};

// One group of enemies and how the patrol would reach it.
struct TDestinoPatrulla {
    size_t grupo = 0;
    TVector2D punto{};
    float longitud = 0.0f;
    bool alcanzable = false;
};

// What one evaluation gathers; thrown away after it.
struct TSituacionPatrulla {
    enum TFuerza : int32_t { MAS_FUERTE = 0, IGUALADA = 1, MAS_DEBIL = 2 };

    CLista<int32_t> tropas;  // the patrol's
    CLista<int32_t> enemigos;
    std::vector<std::vector<int32_t>> gruposEnemigos;
    std::vector<int32_t> estructuras;
    std::vector<TDestinoPatrulla> destinos;
    const TDestinoPatrulla* masCercano = nullptr;
    int32_t fuerza = IGUALADA;

    bool HayEnemigos() const { return enemigos.DarNumElementos() > 0; }
};
