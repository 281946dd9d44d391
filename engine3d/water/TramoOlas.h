#pragma once
// A piece of coast that launches waves: rows of breaking waves (CTramoOlas) or single wavelets
// (CTramoOndas) travelling from its start line to its break line.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Spline.h"
#include "base/Vector3.h"
#include "engine3d/water/Ola.h"

class COlas;
class CRenderContext;

struct TRegistroOla {
    std::unique_ptr<COla> ola;
    bool visible = true;
};

class CTramoOlas {
public:
    virtual ~CTramoOlas() = default;
    // From the two sampled lines (of the same count, two or more), its waves showing the owner's
    // wave texture of that index (the owner may be null); pasosPorSegundo is the tick rate.
    // Unless sinPreejecutar, runs 150 to 210 ticks so the coast does not start empty. 0, or 1
    // for unusable samples.
    [[nodiscard]] int Init(COlas* propietario, const std::vector<TVector3>& inicio,
                           const std::vector<TVector3>& rotura, int32_t textura,
                           bool sinPreejecutar, int32_t pasosPorSegundo);
    void Actualizar();
    // Per frame: which waves are in view, lighting those (luz may be null: left unlit). An
    // emitter with none in view freezes until one comes back into view.
    void CalcularVisibles(const TLuzTerreno* luz, CRenderContext* contexto);
    void ProbarVista(const TPruebaVista& enVista, const TLuzTerreno* luz);
    // Per frame, the waves in view only.
    void Interpolar(float f);
    void Dibujar(CRenderContext* contexto) const;
    // The sampled lines: red lines between samples, white rings around them.
    void DibujarDepuracion(CRenderContext* contexto) const;

    const std::vector<TRegistroOla>& DarOlas() const { return olas; }
    int32_t DarCuenta() const { return cuenta; }
    float DarLongitud() const { return longitud; }
    int32_t DarTextura() const { return textura; }
    bool EstaActivo() const { return activo; }

protected:
    virtual void Emitir();
    virtual void Lanzar(const TVector3& inicio, const TVector3& fin, float tamano);
    // The launch test shared by both kinds: n, or -1 when nothing launches this tick.
    int32_t PuedeEmitir();
    void Anyadir(std::unique_ptr<COla> ola);

    CSpline lineaInicio;
    CSpline lineaRotura;
    COlas* propietario = nullptr;
    int32_t pasos = 15;
    int32_t cuenta = 0;  // ticks to the next launch

private:
    std::vector<TVector3> muestrasInicio;
    std::vector<TVector3> muestrasRotura;
    float longitud = 0.0f;
    int32_t textura = 0;
    bool activo = false;
    std::vector<TRegistroOla> olas;
};

class CTramoOndas : public CTramoOlas {
protected:
    void Emitir() override;
    void Lanzar(const TVector3& inicio, const TVector3& fin, float tamano) override;
};
