/*
 * Draws a model instance by choosing the path for its mesh type: rigid, weighted, vertex-animated
 * or boned. Each path tests the bounding sphere unless a colour is given, prepares the matrices or
 * blend positions that its mesh needs, and hands over to the mesh's own drawing. Pose matrices
 * live in the instance, while blended positions go through two static arrays shared by all
 * instances, so each draw must use them before the next one is prepared.
 */
#include "engine3d/models/DespachoMallas.h"

#include "engine3d/models/InstanciaModelo.h"
#include "engine3d/models/Modelo.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"

namespace {

// The blend scratch of instances drawn one at a time: positions of the largest mesh the pool of
// its vertices takes.
constexpr uint32_t kVerticesMezcla = 20000;
// Each successful blend overwrites both arrays, so their contents hold for one draw and two blends
// can't run at the same time.
TVector3 mezclaOrigen[kVerticesMezcla];
TVector3 mezclaDestino[kVerticesMezcla];

// The sphere's centre is moved by the transform the mesh will be drawn with; the radius is used
// unscaled.
bool Fuera(CRenderContext* ctx, const TMallaModelo& malla, const TTransformacion& t) {
    TVector3 centro;
    malla.centro.Transformar(t, &centro);
    return ctx->TestEsfera(centro, malla.radio) == kVisibleFuera;
}

// The texture slots into the first sub-meshes' states.
template <class TSub>
void CopiarHuecos(const CInstanciaModelo& instancia, std::vector<TSub>& submallas) {
    for (size_t i = 0; i < submallas.size() && i < size_t(kHuecosTextura); i++) {
        submallas[i].estado.textura0 = instancia.DarTexturaHueco(int32_t(i));
    }
}


// Each bone's rest transform undone, then its pose applied, so rest-pose vertices follow it.
void MatricesPiel(CInstanciaModelo& instancia) {
    // The pose must be computed before the bones' world transforms are read below.
    instancia.CalcularPose();
    const CModelo& modelo = *instancia.DarModelo();
    TMatriz4* matrices = instancia.DarMatrices();
    for (int32_t i = 0; i < instancia.DarNumHuesos(); i++) {
        const THueso& hueso = modelo.DarHueso(i);
        TMatriz4 inversa;
        MatrizDe({hueso.rotacion, hueso.posicion}).InvertirRigida(&inversa);
        // A bone resting at (0, 2, 0) and now at (1, 3, 0), without rotation, takes a vertex at
        // (0, 2.5, 0) first to (0, 0.5, 0) and then to (1, 3.5, 0).
        inversa.Multiplicar(MatrizDe(instancia.DarMundoHueso(i)), &matrices[i]);
    }
}

// Null means there is no vertex track to play, either because no animation is set or because it
// has none for this object.
const TPistaVertices* PistaActual(const CInstanciaModelo& instancia) {
    const TAnimacion* animacion = instancia.DarAnimacion();
    return animacion != nullptr ? animacion->DarPistaVertices(instancia.DarObjeto()) : nullptr;
}

bool Mezclar(CInstanciaModelo& instancia, const TMallaAnimada& malla, float* peso) {
    // The size test must come before the preparation, which writes into the fixed arrays. A mesh
    // over 20000 vertices, or a negative count turned huge by the cast, is drawn from its current
    // frame without blending.
    return (instancia.DarFlags() & kAnimacionMezclando) &&
           uint32_t(malla.numVertices) <= kVerticesMezcla &&
           instancia.PrepararMezcla(mezclaOrigen, mezclaDestino, peso);
}

// Draws the shown mesh: with a colour for DibujarInstanciaColor, culled otherwise.
int32_t Dibujar(CInstanciaModelo* instancia, CRenderContext* ctx, int32_t filtro,
                const uint32_t* color) {
    if (instancia == nullptr || instancia->DarModelo() == nullptr ||
        instancia->DarObjetoMostrado() == nullptr) {
        return kDibujoNo;
    }
    // A colour also switches off the sphere test, for every mesh type.
    const bool culling = color == nullptr;
    const TTransformacion& objeto = instancia->DarTransformacion();
    TMallaModelo* registro = instancia->DarObjetoMostrado()->malla.get();
    CRenderDevice* renderDevice = ctx->DarRenderDevice();
    const uint32_t pasada = uint32_t(filtro);
    switch (instancia->DarTipoObjeto()) {
        case kMallaEstatica: {
            auto& malla = *static_cast<TMallaEstatica*>(registro);
            // Rigid meshes with more than three sub-meshes keep their own textures; the instance's
            // slots are not copied.
            if (!malla.submallas.empty() && malla.submallas.size() <= 3) {
                CopiarHuecos(*instancia, malla.submallas);
            }
            // The transform is needed before the test because a mesh tied to a bone moves away
            // from the instance's own position.
            const TTransformacion t = TransformacionRigida(*instancia, malla);
            if (culling && Fuera(ctx, malla, t)) {
                return kDibujoNo;
            }
            renderDevice->PonerMatrizMundo(MatrizDe(t));
            malla.Dibujar(ctx, pasada);
            return kDibujoHecho;
        }
        case kMallaPonderada: {
            auto& malla = *static_cast<TMallaPonderada*>(registro);
            if (culling && Fuera(ctx, malla, objeto)) {
                return kDibujoNo;
            }
            // These matrices share the instance's array with those of the boned path but mean
            // something else: they start from rest-pose vertices. They are therefore rebuilt right
            // before each draw.
            MatricesPiel(*instancia);
            malla.Dibujar(ctx, instancia->DarMatrices());
            return kDibujoHecho;
        }
        case kMallaAnimada: {
            auto& malla = *static_cast<TMallaAnimada*>(registro);
            if (culling && Fuera(ctx, malla, objeto)) {
                return kDibujoNo;
            }
            renderDevice->PonerMatrizMundo(MatrizDe(objeto));
            CopiarHuecos(*instancia, malla.submallas);
            if (color != nullptr) {
                // The coloured draw takes sub-mesh 0 alone and ignores the filter. The top byte is
                // the alpha, so 0x80FF0000 gives 0x80 and counts as translucent, while 0xFF is
                // opaque.
                DibujarSubmallaAnimada(*instancia, malla, ctx, 0, color,
                                       (*color >> 24) < 0xFF);
                return kDibujoHecho;
            }
            float peso = 0.0f;
            if (Mezclar(*instancia, malla, &peso)) {
                malla.DibujarMezcla(ctx, pasada, mezclaOrigen, mezclaDestino, peso);
            } else {
                malla.Dibujar(ctx, pasada, instancia->DarFrameActual(), PistaActual(*instancia));
            }
            return kDibujoHecho;
        }
        case kMallaHuesos: {
            auto& malla = *static_cast<TMallaHuesos*>(registro);
            CopiarHuecos(*instancia, malla.submallas);
            if (culling && Fuera(ctx, malla, objeto)) {
                return kDibujoNo;
            }
            MatricesHuesos(*instancia);
            // The bone matrices already lead to world space, so a world matrix left from an
            // earlier draw would move the mesh twice.
            renderDevice->QuitarMatrizMundo();
            malla.Dibujar(ctx, pasada, instancia->DarMatrices());
            return kDibujoHecho;
        }
        default: return kDibujoOtroTipo;
    }
}

}  // namespace

TTransformacion TransformacionRigida(CInstanciaModelo& instancia, const TMallaEstatica& malla) {
    // A mesh without a valid bone follows the instance itself, and no pose is computed for it.
    if (malla.indiceHueso < 0 || malla.indiceHueso >= instancia.DarNumHuesos()) {
        return instancia.DarTransformacion();
    }
    instancia.CalcularPose();
    return instancia.DarMundoHueso(malla.indiceHueso);
}

// Unlike the weighted path, the rest transform is not undone here, so the vertices must be
// relative to their bone.
void MatricesHuesos(CInstanciaModelo& instancia) {
    instancia.CalcularPose();
    TMatriz4* matrices = instancia.DarMatrices();
    for (int32_t i = 0; i < instancia.DarNumHuesos(); i++) {
        matrices[i] = MatrizDe(instancia.DarMundoHueso(i));
    }
}

// Neither the world matrix nor the texture slots are set here; the caller must do it first, as the
// instance draw does.
void DibujarSubmallaAnimada(CInstanciaModelo& instancia, TMallaAnimada& malla,
                            CRenderContext* ctx, int32_t submalla, const uint32_t* color,
                            bool translucido) {
    float peso = 0.0f;
    // The blend is tried once and its result picks among four draws, with or without colour. When
    // it fails, the arrays and the weight go unused and the current frame and track serve instead.
    const bool mezcla = Mezclar(instancia, malla, &peso);
    if (color == nullptr && mezcla) {
        malla.DibujarSubmallaMezcla(ctx, mezclaOrigen, mezclaDestino, peso, submalla);
    } else if (color == nullptr) {
        malla.DibujarSubmalla(ctx, submalla, instancia.DarFrameActual(), PistaActual(instancia));
    } else if (mezcla) {
        malla.DibujarSubmallaColor(ctx, mezclaOrigen, mezclaDestino, peso, submalla, *color,
                                   translucido);
    } else {
        malla.DibujarSubmallaColorPista(ctx, instancia.DarFrameActual(), PistaActual(instancia),
                                        submalla, *color, translucido);
    }
}

int32_t DibujarInstancia(CInstanciaModelo* instancia, CRenderContext* ctx, int32_t filtro) {
    return Dibujar(instancia, ctx, filtro, nullptr);
}

int32_t DibujarInstanciaColor(CInstanciaModelo* instancia, CRenderContext* ctx, uint32_t color,
                              int32_t filtro) {
    // The colour's address is what selects the coloured path, so even a colour of 0 counts as
    // given.
    return Dibujar(instancia, ctx, filtro, &color);
}
