#pragma once
// The wind of a map's scenery: gusts wander over the map in straight lines, turning slowly toward
// each new random point, and a phase runs on with time (faster in rain or snow). Swaying objects
// ask it once a frame for a small rotation at their position. It is purely visual, so its draws
// come from presentation's own generator and never touch the lock-step simulation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Transformacion.h"
#include "base/Vector3.h"

class CRenderContext;
struct TParametrosMotor;

struct TRafaga {
    TVector3 posicion;
    TVector3 direccion;  // unit and horizontal
    TVector3 minimo;
    TVector3 maximo;
    int32_t estado = 0;  // 0 travelling, 1 turning
    TVector3 objetivo;
    TVector3 direccionInicioGiro;
    float progresoGiro = 0.0f;
};

class CViento {
public:
    static constexpr int32_t kViajando = 0;
    static constexpr int32_t kGirando = 1;

    // Keeps the area ancho x fondo and the engine parameters (whose steps per second scale the
    // phase; 15 without them) and starts one gust at the origin toward a random point.
    int Init(const TParametrosMotor* parametros, int32_t ancho, int32_t fondo);
    void End();
    bool Iniciado() const { return iniciado; }

    // One world tick. cantidadClima is the weather's current amount (rain runs to 1,000, snow to
    // 1,500), or null when the scenery has no weather.
    void Actualizar(const float* cantidadClima);
    // Once a frame with the tick interpolation factor.
    void Interpolar(float f);
    // The sway of an object at p whose sway amount is cantidad; its position part is zero.
    TTransformacion DarBalanceo(const TVector3& p, float cantidad) const;
    // Gusts, their directions and targets drawn over everything: a debugging aid.
    void DibujarDepuracion(CRenderContext* contexto) const;

    float DarFase() const { return fase; }
    float DarFaseInterpolada() const { return faseInterpolada; }
    const std::vector<TRafaga>& DarRafagas() const { return rafagas; }
    // Tests place a gust where its case needs it.
    TRafaga& DarRafaga(size_t i) { return rafagas[i]; }

private:
    static void ActualizarRafaga(TRafaga* rafaga);
    static void Viajar(TRafaga* rafaga);
    static void Girar(TRafaga* rafaga);
    float PasosPorSegundo() const;

    bool iniciado = false;
    std::vector<TRafaga> rafagas;
    int32_t ancho = 0;
    int32_t fondo = 0;
    float fase = 0.0f;
    float faseAnterior = 0.0f;
    float faseInterpolada = 0.0f;
    const TParametrosMotor* parametros = nullptr;
};
