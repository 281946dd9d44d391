#pragma once
// The interface's objects placed in the world (troop banners, icons, route and notice markers):
// registered under ids that are never given twice, ticked, updated and drawn every frame in
// registration order, hidden together while an in-game menu takes the input, and hit-tested for
// clicks. Icons (kind 2) are also kept in a list of their own, whose shown ones are listed again
// every frame. The table keeps a clock of 0.1 a tick, interpolated per frame.
#include <cstdint>
#include <map>

#include "base/Lista.h"
#include "movement/presentation/IObjetos3D.h"

class CCacheTexturas;
class CInterfazJuego;
class CLectorImagenes;

class CObjetos3D final : public IObjetos3D {
public:
    // Ends any previous state; the image reader and texture cache load the textures (either may
    // be null: no textures). 0.
    int32_t Init(CLectorImagenes* lector, CCacheTexturas* cache, CInterfazJuego* interfaz);
    void End();

    int32_t Registrar(CElementoVisual* elemento) override;
    void Quitar(int32_t id) override;
    CLista<CIconosTropa*>* DarIconosMostrados() override { return &mostrados; }
    float DarReloj() const override { return reloj; }
    CSuperficie* CargarTextura(const char* nombre) override;
    void Imprimir(IRenderContext*, float, float, const char*) override {}
    uint32_t DarColor(int32_t indice, bool resaltado) const override;
    uint32_t DarTiempoFrame() const override;

    // The first object the screen point lies on; null for none.
    CElementoVisual* BuscarEnPunto(float x, float y, IRenderContext* contexto);
    // Every object's logic tick; the clock moves on by 0.1.
    void Tick();
    // Icons placed and listed, every shown object updated, the clock interpolated.
    void Actualizar(IRenderContext* contexto, float factor);
    void Dibujar3D(IRenderContext* contexto);
    void Dibujar2D(IRenderContext* contexto);
    void OcultarTodos(bool ocultos);
    int32_t DarNumObjetos() const { return int32_t(elementos.size()); }

private:
    // Every object that is not hidden, in registration order.
    template <class F>
    void ParaCadaActivo(F&& hacer);

    CLectorImagenes* lector = nullptr;
    CCacheTexturas* cache = nullptr;
    CInterfazJuego* interfaz = nullptr;
    // Ordered by id, which is registration order.
    std::map<int32_t, CElementoVisual*> elementos;
    CLista<CIconosTropa*> iconos;
    CLista<CIconosTropa*> mostrados;
    int32_t siguienteId = 0;
    float relojAnterior = 0.0f;
    float relojActual = 0.0f;
    float reloj = 0.0f;
};
