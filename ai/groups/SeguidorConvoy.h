#pragma once
// The follower of a convoy cart: it sends the guards of the column to their places ahead of and
// behind the cart, and once they stand there lets the cart march, keeping each guard on its place
// by small speed changes and handing it a copy of the cart's path whenever the cart plans anew.
#include <cstdint>

#include "base/Vector2D.h"

class CArchivo;
class CColumnaConvoy;
class CContextoSerializacion;
class CMundo;
class CTropa;
struct TGuardiaConvoy;

enum : int32_t {
    ST_SEGUIDOR_CONVOY_INACTIVO = 0,
    ST_SEGUIDOR_CONVOY_POSICIONANDOSE = 1,
    ST_SEGUIDOR_CONVOY_SIGUIENDO = 2,
};

class CSeguidorConvoy {
public:
    // Ends and resets (heading 0), then binds the world and the column. 1 when either is missing.
    [[nodiscard]] int Init(CMundo* nuevoMundo, CColumnaConvoy* nuevaColumna);
    void End() { activo = false; }
    // A loaded follower is given its column again.
    void PonerColumna(CColumnaConvoy* nuevaColumna) { columna = nuevaColumna; }
    // Sends every placed live guard to its place; unless directo, round the cart where a short
    // detour is needed.
    void Iniciar(float nuevoRumbo, bool directo);
    // The cart and its placed live guards stop, the guards in their standard formation; the
    // cart's brain halts.
    void Parar();
    // The cart and the guards are let go: orders dropped, standard formations.
    void Liberar();
    // The cart's halted brain goes on and the guards follow it.
    void Reanudar();
    // Every guard of the column lives, is quiet and stands on its destination.
    bool EstaColocada() const;
    // Once per tick: positioning, or keeping the guards in step while the cart marches.
    void Actualizar();
    // Between block steps: state and heading. A load takes the world from the context; active.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t DarEstado() const { return estado; }
    float DarRumbo() const { return rumbo; }
    bool EstaActivo() const { return activo; }
    // Where the guard's place lies now, cut where the ground stops it; false without the cart.
    bool DarPuesto(const TGuardiaConvoy& guardia, const CTropa& tropa, TVector2D* puesto) const;

private:
    void Enviar(TGuardiaConvoy* guardia, CTropa* tropa, bool directo);
    void Arrancar();
    void Reintentar();
    void Seguir();
    void RegularVelocidades(const CTropa& carro);
    void Replanificar(CTropa* carro);

    bool activo = false;
    CMundo* mundo = nullptr;
    int32_t estado = ST_SEGUIDOR_CONVOY_INACTIVO;
    float rumbo = 0.0f;
    CColumnaConvoy* columna = nullptr;
};
