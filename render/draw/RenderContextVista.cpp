// The render context's view queries: projection of world points onto the viewport, the world ray
// under a screen point, and the frustum tests of culling. They read the vista as it is now, so
// they follow its latest settings even between activations.
#include <cmath>

#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"

namespace {

constexpr float kMinimoDireccion = 1e-6f;

// The clip flags of a point in front of the eye (w >= 0): near or far, left or right, top or
// bottom; a depth that is not a number counts as in front of the near plane.
uint32_t FlagsClip(const TVector4& p) {
    uint32_t flags = 0;
    if (p.z < 0.0f || std::isnan(p.z)) {
        flags |= kClipCerca;
    } else if (p.z > p.w) {
        flags |= kClipLejos;
    }
    if (p.x < -p.w) {
        flags |= kClipIzquierda;
    } else if (p.x > p.w) {
        flags |= kClipDerecha;
    }
    if (p.y < -p.w) {
        flags |= kClipAbajo;
    } else if (p.y > p.w) {
        flags |= kClipArriba;
    }
    return flags;
}

// The box corner lying furthest against the normal (cerca) or along it (lejos).
TVector3 EsquinaCaja(const TVector3& minimo, const TVector3& maximo, const TVector3& normal,
                     bool lejos) {
    auto eje = [lejos](float n, float menor, float mayor) {
        return (n > 0.0f) != lejos ? menor : mayor;
    };
    return CrearVector3(eje(normal.x, minimo.x, maximo.x), eje(normal.y, minimo.y, maximo.y),
                        eje(normal.z, minimo.z, maximo.z));
}

}  // namespace

void CRenderContext::PonerPuntoPantalla(float xNdc, float yNdc, TPuntoPantalla* pantalla) const {
    const float ancho = static_cast<float>(viewport.ancho);
    const float alto = static_cast<float>(viewport.alto);
    pantalla->x = static_cast<float>(viewport.x) + ancho / 2.0f + xNdc * ancho / 2.0f;
    pantalla->y = static_cast<float>(viewport.y) + alto / 2.0f - yNdc * alto / 2.0f;
}

bool CRenderContext::ProyectarPunto(const TVector3& punto, TPuntoPantalla* pantalla) const {
    TVector4 p;
    punto.TransformarHomogeneo(vista->DarVistaProyeccion(), &p);
    if (!(p.z > 0.0f && p.z <= p.w)) {
        return false;
    }
    const float x = p.x / p.w;
    const float y = p.y / p.w;
    if (x < -1.0f || x > 1.0f || y < -1.0f || y > 1.0f) {
        return false;
    }
    PonerPuntoPantalla(x, y, pantalla);
    return true;
}

uint32_t CRenderContext::ProyectarPuntoClip(const TVector3& punto,
                                            TPuntoPantalla* pantalla) const {
    TVector4 p;
    punto.TransformarHomogeneo(vista->DarVistaProyeccion(), &p);
    if (p.w >= 0.0f) {
        PonerPuntoPantalla(p.x / p.w, p.y / p.w, pantalla);
        return FlagsClip(p);
    }
    // Behind the eye: divided by |w|, so x comes out mirrored through the centre; y is flipped
    // back by the screen's downward axis.
    const float w = -p.w;
    PonerPuntoPantalla(p.x / w, -p.y / w, pantalla);
    uint32_t flags = 0;
    if (p.z > 0.0f) {
        flags |= kClipLejos;
    } else if (-p.z > w) {
        flags |= kClipCerca;
    }
    if (p.x < -w) {
        flags |= kClipIzquierda;
    } else if (p.x > w) {
        flags |= kClipDerecha;
    }
    if (p.y < -w) {
        flags |= kClipAbajo;
    } else if (p.y > w) {
        flags |= kClipArriba;
    }
    return flags;
}

float CRenderContext::DarAlturaProyectada(const TVector3& punto, float longitud,
                                          TPuntoPantalla* pantalla) const {
    TVector4 v;
    punto.TransformarHomogeneo(vista->DarVista(), &v);
    TVector4 arriba = v;
    arriba.y += longitud;
    TVector4 p1;
    TVector4 p2;
    v.Transformar(vista->DarProyeccion(), &p1);
    arriba.Transformar(vista->DarProyeccion(), &p2);
    if (pantalla) {
        ProyectarPunto(punto, pantalla);
    }
    return static_cast<float>(viewport.alto) / 2.0f * (p2.y / p2.w - p1.y / p1.w);
}

void CRenderContext::DarRayoPantalla(const TPuntoPantalla& pantalla, TVector3* origen,
                                     TVector3* direccion) const {
    const float ancho = static_cast<float>(DarAnchoObjetivo());
    const float alto = static_cast<float>(DarAltoObjetivo());
    const float nx = (pantalla.x - ancho / 2.0f) / (ancho / 2.0f);
    const float ny = -(pantalla.y - alto / 2.0f) / (alto / 2.0f);
    const TMatriz4& inversa = vista->DarVistaInversa();
    const TVector3 camara = CrearVector3(inversa.m[12], inversa.m[13], inversa.m[14]);
    if (vista->EsOrtogonal()) {
        const float s = vista->DarCampoVision();
        const TVector3 desplazamiento =
            CrearVector3(nx * 2.0f * s, ny * 2.0f * s * vista->DarAspecto(), 0.0f);
        TVector3 girado;
        desplazamiento.TransformarDireccion(inversa, &girado);
        *origen = camara.Sumar(girado);
        CrearVector3(0.0f, 0.0f, 1.0f).TransformarDireccion(inversa, direccion);
        return;
    }
    // Through the projection window, the inverse of what drawing does: with the default window
    // this is (nx / c, ny aspect / c, 1), c = cot(fov / 2).
    const TMatriz4& p = vista->DarProyeccion();
    const TVector3 camaraDireccion =
        CrearVector3((nx - p.m[8]) / p.m[0], (ny - p.m[9]) / p.m[5], 1.0f)
            .Normalizado(kMinimoDireccion);
    *origen = camara;
    camaraDireccion.TransformarDireccion(inversa, direccion);
}

bool CRenderContext::DarRayoPantalla(float x, float y, TVector3* origen,
                                     TVector3* direccion) const {
    if (!inicializado) {
        return false;
    }
    DarRayoPantalla(TPuntoPantalla{x, y}, origen, direccion);
    return true;
}

int32_t CRenderContext::TestEsfera(const TVector3& centro, float radio) const {
    bool corta = false;
    for (int i = 0; i < NUM_PLANOS_VISTA; i++) {
        const TPlanoPunto& plano = vista->DarPlanoMundo(i);
        const float distancia = centro.Restar(plano.punto).ProductoEscalar(plano.normal);
        if (distancia > radio) {
            return kVisibleFuera;
        }
        // Exactly the radius out touches the plane, also for a sphere of radius 0 on it.
        corta = corta || distancia > -radio || distancia == radio;
    }
    return corta ? kVisibleCorta : kVisibleDentro;
}

int32_t CRenderContext::TestCaja(const TVector3& minimo, const TVector3& maximo) const {
    const int32_t planos = TestCajaPlanos(minimo, maximo, (1 << NUM_PLANOS_VISTA) - 1);
    if (planos < 0) {
        return kVisibleFuera;
    }
    return planos != 0 ? kVisibleCorta : kVisibleDentro;
}

int32_t CRenderContext::TestCajaPlanos(const TVector3& minimo, const TVector3& maximo,
                                       int32_t mascara) const {
    int32_t cortados = 0;
    for (int i = 0; i < NUM_PLANOS_VISTA; i++) {
        if ((mascara & (1 << i)) == 0) {
            continue;
        }
        const TVector3& normal = vista->DarPlanoMundo(i).normal;
        const float d = vista->DarDistanciaPlano(i);
        if (normal.ProductoEscalar(EsquinaCaja(minimo, maximo, normal, false)) + d >= 0.0f) {
            return -1;
        }
        if (normal.ProductoEscalar(EsquinaCaja(minimo, maximo, normal, true)) + d >= 0.0f) {
            cortados |= 1 << i;
        }
    }
    return cortados;
}

int32_t CRenderContext::TestPuntos(int32_t n, const TVector3* puntos) const {
    if (n <= 0) {
        return kVisibleFuera;
    }
    uint32_t todos = ~0u;
    uint32_t alguno = 0;
    for (int32_t i = 0; i < n; i++) {
        TVector4 p;
        puntos[i].TransformarHomogeneo(vista->DarVistaProyeccion(), &p);
        const uint32_t flags = FlagsClip(p);
        todos &= flags;
        alguno |= flags;
    }
    if (todos != 0) {
        return kVisibleFuera;
    }
    return alguno != 0 ? kVisibleCorta : kVisibleDentro;
}
