// The renderers of meshes animated by vertex tracks.
#include <functional>

#include "engine3d/models/BloqueoPool.h"
#include "engine3d/models/MallasModelo.h"
#include "engine3d/models/PistasAnimacion.h"
#include "render/device/DisplayDevice.h"

namespace {

using FuentePosiciones = std::function<TVector3(int32_t)>;

// How the vertex colours are written: the mesh's own, the mesh's with another alpha, or one
// colour for all without texture coordinates.
enum class EColor { Propio, Alfa, Unico };
// Alfa uses only the top byte of valor, Unico uses all of it and Propio ignores it. A
// default-built value therefore draws the mesh's own colours.
struct TColorDibujo {
    EColor modo = EColor::Propio;
    uint32_t valor = 0;
};

// The flag word of a draw in one colour or with another alpha: blended by that alpha.
constexpr uint32_t kFlagsTranslucido = kEstadoPantalla;

// Without time parameters the positions are interpolated.
bool SinInterpolar(CRenderContext* ctx) {
    const TParametrosMotor* parametros = ctx->DarParametrosTiempo();
    return parametros != nullptr && (parametros->flagsMotor & kMotorSinInterpolarVertices) != 0;
}

// Gives a function from a mesh vertex number to its position. The key frames are searched once
// here rather than per vertex. The function refers to the mesh and the track without copying them,
// so it must not outlive the draw.
FuentePosiciones DesdePista(CRenderContext* ctx, const TMallaAnimada& malla, int32_t frame,
                            const TPistaVertices* pista) {
    if (pista == nullptr || pista->numerosFrame.empty()) {
        // No track, or one without keys, shows the mesh's stored positions.
        return [&malla](int32_t i) { return malla.posiciones[size_t(i)]; };
    }
    TFramesVertices frames = BuscarFramesVertices(*pista, frame);
    if (SinInterpolar(ctx)) {
        // Leaves no following key to move toward, so the vertices hold the key found until the
        // next one.
        frames.siguiente = -1;
    }
    return [pista, frames](int32_t i) { return PosicionVerticeEntre(*pista, frames, i); };
}

// The weight is the target's share: with 0.25, an x of 4 in the source and 8 in the target gives
// 5. A null target shows the source alone and ignores the weight. Both buffers are indexed by the
// mesh's vertex number, even when a single sub-mesh is drawn.
FuentePosiciones DesdeMezcla(const TVector3* origen, const TVector3* destino, float peso) {
    if (destino == nullptr) {
        return [origen](int32_t i) { return origen[i]; };
    }
    return [origen, destino, peso](int32_t i) {
        const TVector3& a = origen[i];
        const TVector3& b = destino[i];
        return CrearVector3(peso * b.x + (1.0f - peso) * a.x, peso * b.y + (1.0f - peso) * a.y,
                            peso * b.z + (1.0f - peso) * a.z);
    };
}

// Reads mesh vertices from desde on but writes from the start of salida: desde 100 and cuenta 3
// put vertices 100 to 102 at places 0 to 2.
void Rellenar(const TMallaAnimada& malla, int32_t desde, int32_t cuenta,
              const FuentePosiciones& posicion, const TColorDibujo& color,
              TVerticeTextura* salida) {
    for (int32_t n = 0; n < cuenta; n++) {
        const int32_t i = desde + n;
        const TColorTextura& propio = malla.colores[size_t(i)];
        const TVector3 p = posicion(i);
        TVerticeTextura& v = salida[n];
        v = TVerticeTextura{p.x, p.y, p.z, propio.color, propio.u, propio.v};
        if (color.modo == EColor::Alfa) {
            // Takes the alpha from valor and the rest from the vertex: 0x80FFFFFF over 0xFF336699
            // gives 0x80336699.
            v.color = (color.valor & 0xFF000000u) | (propio.color & 0xFFFFFFu);
        } else if (color.modo == EColor::Unico) {
            v.color = color.valor;
            // With equal coordinates on all vertices, a bound texture adds no pattern to the
            // colour.
            v.u = v.v = 0.0f;
        }
    }
}

// Works on a copy, so the mesh keeps its own state for later draws. Translucency replaces the
// whole flag word, not just a bit of it; the other state fields stay.
TEstadoRender EstadoDe(const TSubmallaAnimada& submalla, bool translucido) {
    TEstadoRender estado = submalla.estado;
    if (translucido) {
        estado.flags = kFlagsTranslucido;
    }
    return estado;
}

// Every sub-mesh that passes the filter, from the object's vertices in one buffer.
int32_t DibujarTodas(CRenderContext* ctx, const TMallaAnimada& malla, uint32_t filtro,
                     const FuentePosiciones& posicion, const TColorDibujo& color) {
    // One buffer serves all the sub-meshes, so the vertices are computed and written once,
    // whatever the filter lets through.
    CBloqueoPool bloqueo(ctx, kFormatoXyzColorTex, uint32_t(malla.numVertices));
    // A failed lock skips the draw, and the result is still 0.
    if (!bloqueo.Bloqueado()) {
        return 0;
    }
    Rellenar(malla, 0, malla.numVertices, posicion, color, bloqueo.Vertices<TVerticeTextura>());
    // The vertices must be written before this point, as the buffer is unlocked here for drawing.
    plat::GfxVertexBuffer* buffer = bloqueo.Desbloquear();
    if (buffer == nullptr) {
        return 0;
    }
    for (const TSubmallaAnimada& submalla : malla.submallas) {
        // The filter looks at the sub-mesh's own flags, not at the translucent ones it may be
        // drawn with, so a fading mesh stays in its usual pass.
        if (PasaFiltro(filtro, submalla.estado.flags)) {
            DibujarIndices(ctx, EstadoDe(submalla, color.modo == EColor::Alfa), *buffer,
                           uint32_t(submalla.primerVertice), uint32_t(submalla.numVertices),
                           submalla.indices);
        }
    }
    return 0;
}

// One sub-mesh, its own vertices written from the buffer's start.
int32_t DibujarUna(CRenderContext* ctx, const TMallaAnimada& malla, int32_t indice,
                   const FuentePosiciones& posicion, const TColorDibujo& color,
                   bool translucido) {
    // An index outside the mesh draws nothing.
    if (indice < 0 || indice >= int32_t(malla.submallas.size())) {
        return 0;
    }
    const TSubmallaAnimada& submalla = malla.submallas[size_t(indice)];
    CBloqueoPool bloqueo(ctx, kFormatoXyzColorTex, uint32_t(submalla.numVertices));
    if (!bloqueo.Bloqueado()) {
        return 0;
    }
    Rellenar(malla, submalla.primerVertice, submalla.numVertices, posicion, color,
             bloqueo.Vertices<TVerticeTextura>());
    if (plat::GfxVertexBuffer* buffer = bloqueo.Desbloquear()) {
        // Base vertex 0 matches the buffer, which starts at this sub-mesh's first vertex.
        // DibujarTodas passes primerVertice with the same index list, so the indices count from
        // the sub-mesh's first vertex.
        DibujarIndices(ctx, EstadoDe(submalla, translucido), *buffer, 0,
                       uint32_t(submalla.numVertices), submalla.indices);
    }
    return 0;
}

}  // namespace

int32_t TMallaAnimada::Dibujar(CRenderContext* ctx, uint32_t filtro, int32_t frame,
                               const TPistaVertices* pista) {
    return DibujarTodas(ctx, *this, filtro, DesdePista(ctx, *this, frame, pista), {});
}

// alfa is a colour word with the alpha in its top byte: 0x80000000 is about half, whereas 0x80
// would come out as alpha 0.
int32_t TMallaAnimada::DibujarTransparente(CRenderContext* ctx, uint32_t filtro, int32_t frame,
                                           const TPistaVertices* pista, uint32_t alfa) {
    return DibujarTodas(ctx, *this, filtro, DesdePista(ctx, *this, frame, pista),
                        {EColor::Alfa, alfa});
}

// Takes no pass filter: the caller has already chosen the sub-mesh, and it keeps its own colours
// and state.
int32_t TMallaAnimada::DibujarSubmalla(CRenderContext* ctx, int32_t submalla, int32_t frame,
                                       const TPistaVertices* pista) {
    return DibujarUna(ctx, *this, submalla, DesdePista(ctx, *this, frame, pista), {}, false);
}

// origen and destino are the buffers PrepararMezcla fills, and peso the weight it gives.
int32_t TMallaAnimada::DibujarMezcla(CRenderContext* ctx, uint32_t filtro, const TVector3* origen,
                                     const TVector3* destino, float peso) {
    return DibujarTodas(ctx, *this, filtro, DesdeMezcla(origen, destino, peso), {});
}

int32_t TMallaAnimada::DibujarSubmallaMezcla(CRenderContext* ctx, const TVector3* origen,
                                             const TVector3* destino, float peso,
                                             int32_t submalla) {
    return DibujarUna(ctx, *this, submalla, DesdeMezcla(origen, destino, peso), {}, false);
}

// The colour and translucido are independent: with false the sub-mesh keeps its own state flags,
// whatever alpha the colour carries.
int32_t TMallaAnimada::DibujarSubmallaColor(CRenderContext* ctx, const TVector3* origen,
                                            const TVector3* destino, float peso, int32_t submalla,
                                            uint32_t color, bool translucido) {
    return DibujarUna(ctx, *this, submalla, DesdeMezcla(origen, destino, peso),
                      {EColor::Unico, color}, translucido);
}

// The counterpart of DibujarSubmallaColor for an instance that is not blending: positions come
// from the track at frame, or from the mesh itself when pista is null.
int32_t TMallaAnimada::DibujarSubmallaColorPista(CRenderContext* ctx, int32_t frame,
                                                 const TPistaVertices* pista, int32_t submalla,
                                                 uint32_t color, bool translucido) {
    return DibujarUna(ctx, *this, submalla, DesdePista(ctx, *this, frame, pista),
                      {EColor::Unico, color}, translucido);
}
