#pragma once
// Drawing one model instance by the kind of the mesh it shows: the texture slots go into the
// mesh's sub-mesh states, the world matrix or the bone matrices are prepared from the instance's
// transform and pose, and the mesh's renderer draws it. Used for objects drawn one at a time
// (outside the object grid, with memory, or by the interface with a fading colour).
#include <cstdint>

#include "base/Transformacion.h"

class CInstanciaModelo;
class CRenderContext;
struct TMallaAnimada;
struct TMallaEstatica;

// Results of a draw.
constexpr int32_t kDibujoOtroTipo = 0;  // a mesh kind drawn elsewhere (placed fixed meshes)
constexpr int32_t kDibujoHecho = 2;
constexpr int32_t kDibujoNo = 3;  // no model, or its sphere outside the view

// The instance's shown mesh through the pass filter, culled by its bounding sphere.
int32_t DibujarInstancia(CInstanciaModelo* instancia, CRenderContext* ctx, int32_t filtro);
// The same without culling; a vertex-animated mesh draws its first sub-mesh in the colour
// (blended by the colour's alpha when below 0xFF), the other kinds ignore it.
int32_t DibujarInstanciaColor(CInstanciaModelo* instancia, CRenderContext* ctx, uint32_t color,
                              int32_t filtro);

// A rigid mesh's world transform: its bone's pose, or the instance's own transform.
TTransformacion TransformacionRigida(CInstanciaModelo& instancia, const TMallaEstatica& malla);
// The instance's bone matrices from its pose.
void MatricesHuesos(CInstanciaModelo& instancia);
// One sub-mesh of a vertex-animated instance, blended while it blends, else from its vertex
// track; in the colour when one is given (blended by its alpha when translucent).
void DibujarSubmallaAnimada(CInstanciaModelo& instancia, TMallaAnimada& malla,
                            CRenderContext* ctx, int32_t submalla, const uint32_t* color,
                            bool translucido);

// The scenery's dispatcher: it holds no state of its own besides being started.
class CDespachoMallas {
public:
    void Init() { iniciado = true; }
    void End() { iniciado = false; }
    bool IsIniciado() const { return iniciado; }

private:
    bool iniciado = false;
};
