#pragma once
// The interface's drawing table of troop overlays until the interface's own work lands: it files
// elements by id (icons also in a list of their own), keeps the frame's shown icons and the table
// clock, and steps, draws and points at its elements in registration order. It has no texture
// cache and no font yet, so icons draw their plain form and no text.
#include <cstdint>
#include <map>

#include "base/Lista.h"
#include "movement/presentation/IObjetos3D.h"

class CObjetos3D final : public IObjetos3D {
public:
    int32_t Registrar(CElementoVisual* elemento) override;
    void Quitar(int32_t id) override;
    CLista<CIconosTropa*>* DarIconosMostrados() override { return &mostrados; }
    float DarReloj() const override { return reloj; }
    CSuperficie* CargarTextura(const char*) override { return nullptr; }
    void Imprimir(IRenderContext*, float, float, const char*) override {}
    uint32_t DarColor(int32_t, bool) const override { return 0xFFFFFFFF; }
    uint32_t DarTiempoFrame() const override { return 0; }

    // The frame: icons placed, elements updated, the clock interpolated.
    void ActualizarFrame(IRenderContext* contexto, float fraccion);
    // The tick: elements stepped, the clock advanced by 0.1.
    void ActualizarTick();
    void DibujarMundo(IRenderContext* contexto);
    void Dibujar(IRenderContext* contexto);
    // The first element the screen point lies on; null for none.
    CElementoVisual* BuscarBajoPunto(float x, float y, IRenderContext* contexto);
    void PonerSuspendidos(bool suspendidos);

private:
    // Every element that is not suspended, in registration order.
    template <class F>
    void ParaCadaActivo(F&& hacer);

    std::map<int32_t, CElementoVisual*> elementos;
    CLista<CIconosTropa*> iconos;
    CLista<CIconosTropa*> mostrados;
    int32_t siguienteId = 0;
    float relojAnterior = 0.0f;
    float relojActual = 0.0f;
    float reloj = 0.0f;
};
